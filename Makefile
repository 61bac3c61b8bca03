# Thin wrapper over the CMake presets: `make play`, `make test`, `make test PRESET=asan`, `make bench`,
# `make install PREFIX=DIR`, `make test-arm64`, `make android-check`.
PRESET ?= default
PREFIX ?= /usr/local
ARGS ?=
BUILD := build/$(PRESET)

.PHONY: screenshots deps deps-play configure build play test test-arm64 android-check bench install format clean

# `make play` needs only the game's packages and builds only the game; `make test` adds the tests' packages
# and builds everything (the preset turns the tests and benchmarks back on).
deps-play:
	@scripts/ensure-deps.sh deps.txt

deps:
	@scripts/ensure-deps.sh deps.txt deps-test.txt

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET)

play: deps-play
	@cmake --preset $(PRESET) -DQUORVEL_BUILD_TESTS=OFF -DQUORVEL_BUILD_BENCH=OFF >/dev/null
	@cmake --build --preset $(PRESET) --target quorvel
	$(BUILD)/quorvel $(ARGS)

# Without a display (CI has none) the suite runs under a virtual X server, so the GL and GLES tests run
# instead of skipping.
test: build
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ] && command -v xvfb-run >/dev/null; then \
	  echo 'xvfb-run -a ctest --preset $(PRESET)'; xvfb-run -a -s "-screen 0 1920x1200x24 -noreset" ctest --preset $(PRESET); \
	else ctest --preset $(PRESET); fi

# The engine, rules, store and level tools cross-built for arm64 and tested under qemu-user. The host build
# writes its record of the shipped levels first; the arm64 run must reproduce it exactly.
test-arm64: deps
	@cmake --preset default >/dev/null
	@cmake --build --preset default --target test_replays
	@build/default/tests/test_replays >/dev/null || { echo "the host record of the shipped levels failed"; exit 1; }
	@cmake --preset arm64 >/dev/null
	@cmake --build --preset arm64
	ctest --preset arm64

# The Android project's manifest and resources (with the launcher icons the art code draws) packed against the
# platform's framework-res.apk with Debian's aapt, its badging printed, then signed and verified (docs/android.md).
android-check: configure
	@cmake --build --preset $(PRESET) --target android_res
	@scripts/android-check.sh $(BUILD)

# The programs, levels, icons and desktop files, with stripped binaries; no tests are built for it.
install: deps-play
	@cmake --preset $(PRESET) -DQUORVEL_BUILD_TESTS=OFF -DQUORVEL_BUILD_BENCH=OFF >/dev/null
	@cmake --build --preset $(PRESET)
	cmake --install $(BUILD) --prefix $(PREFIX) --strip

# The software centre's pictures (the metainfo lists them), made by the game: build/screenshots/.
screenshots: build
	@scripts/screenshots.sh $(BUILD)/quorvel build/screenshots

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b --benchmark_min_time=0.2; done

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build
