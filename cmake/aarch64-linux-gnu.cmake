# Cross build for arm64 (the phones' processor) with Debian's cross toolchain and multiarch arm64 libraries
# (dpkg --add-architecture arm64; the :arm64 -dev packages in scripts/deps-test.txt). Programs run under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
# pkg-config must see the arm64 .pc files only, never the host's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
# Test programs (and gtest's discovery) run through the emulator with the multiarch arm64 loader and C
# library (libc6:arm64). Not with -L /usr/aarch64-linux-gnu: threads hang with the cross toolchain's copy.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
