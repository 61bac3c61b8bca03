# Command-line checks with hostile input: level files and save files from anywhere, damaged stores,
# planted links. Each check works in its own folder under safety-checks/, emptied first.
set(SAFETY_CHECKS ${CMAKE_CURRENT_BINARY_DIR}/safety-checks)

# $0 is the game, $1 the level tool, $2 the check's folder.
function(safety_check name script)
  add_test(NAME safety_${name} COMMAND sh -c "rm -rf \"$2\" && mkdir -p \"$2\" && cd \"$2\" && ${script}"
    $<TARGET_FILE:quorvel> $<TARGET_FILE:quorvel-levels> ${SAFETY_CHECKS}/${name})
endfunction()

# A number beyond a double, an endless device and a FIFO: every reader answers with a message and a
# plain failure status (an abort or a signal is 128 and above; a hang is killed by timeout with 124).
safety_check(hostile_level_files_fail_cleanly
  "printf '{\"levelDataBuffer\":[1e400],\"levelWidth\":1,\"levelHeight\":1}' > big.json && mkfifo fifo.json && for f in big.json /dev/zero fifo.json; do timeout 20 \"$0\" --headless --level-file $f --moves R; echo \"game $f $?\"; timeout 20 \"$1\" verify $f; echo \"verify $f $?\"; done 2>&1")
set_tests_properties(safety_hostile_level_files_fail_cleanly PROPERTIES PASS_REGULAR_EXPRESSION
  "number too large to read.*game big.json 2\n.*number too large to read.*verify big.json 1\n.*/dev/zero is not a regular file.*game /dev/zero 2\n.*verify /dev/zero 1\n.*fifo.json is not a regular file.*game fifo.json 2\n.*verify fifo.json 1\n")

# dump and export of a damaged store say so and leave the folder exactly as it was.
safety_check(dump_leaves_a_damaged_store_as_it_is
  "mkdir data && head -c 5000 /dev/zero | tr '\\\\0' x > data/store.db && before=$(ls -la data | md5sum) && sum=$(md5sum < data/store.db) && for c in dump 'export out.json'; do \"$0\" save $c --data-dir data; echo \"status $?\"; done; [ \"$(ls -la data | md5sum)\" = \"$before\" ] && [ \"$(md5sum < data/store.db)\" = \"$sum\" ] && [ ! -e out.json ] && echo unchanged")
set_tests_properties(safety_dump_leaves_a_damaged_store_as_it_is PROPERTIES PASS_REGULAR_EXPRESSION
  "cannot be read .*it is left as it is\nstatus 1\n.*cannot be read .*status 1\nunchanged")

# export never writes through a planted link and never replaces what is not a regular file.
safety_check(export_refuses_planted_links_and_special_files
  "\"$0\" --headless --level Introduction --moves RUULUURUULL --data-dir data >/dev/null && ln -s victim out.json.tmp && \"$0\" save export out.json --data-dir data 2>/dev/null && [ ! -e victim ] && [ -L out.json.tmp ] && grep -q Introduction out.json && echo wrote && ln -s victim2 link.json && mkfifo fifo.json && for f in link.json fifo.json; do \"$0\" save export $f --data-dir data; echo \"status $?\"; done; [ ! -e victim2 ] && [ -L link.json ] && [ -p fifo.json ] && [ -z \"$(ls -a | grep '\\.tmp$' | grep -v out.json.tmp)\" ] && echo untouched")
set_tests_properties(safety_export_refuses_planted_links_and_special_files PROPERTIES PASS_REGULAR_EXPRESSION
  "wrote\n.*link.json: it exists and is not a regular file\nstatus 1\n.*fifo.json: it exists and is not a regular file\nstatus 1\nuntouched")

safety_check(import_reads_only_regular_files
  "for f in /dev/zero .; do timeout 20 \"$0\" save import $f --data-dir data; echo \"status $?\"; done; [ ! -e data/store.db ] && echo \"no store\"")
set_tests_properties(safety_import_reads_only_regular_files PROPERTIES PASS_REGULAR_EXPRESSION
  "/dev/zero is not a regular file.\nstatus 1\n.* is not a regular file.\nstatus 1\nno store")

# Without --data-dir the save commands use the game's per-user folder, wherever they are run from.
safety_check(save_commands_use_the_game_folder
  "\"$0\" --headless --level Introduction --moves RUULUURUULL --data-dir a >/dev/null && \"$0\" save export progress.json --data-dir a 2>/dev/null && mkdir home elsewhere && cd elsewhere && export HOME=\"$2/home\" XDG_DATA_HOME=\"$2/home/share\" && \"$0\" save import ../progress.json && \"$0\" save dump && \"$0\" save export ../again.json && ls -A && find \"$2/home\" -name store.db")
set_tests_properties(safety_save_commands_use_the_game_folder PROPERTIES PASS_REGULAR_EXPRESSION
  "entries imported into [^\n]*/home/share/quorvel\n.*\"Coins\": \"13\",.*progress written to ../again.json\n[^\n]*/home/share/quorvel/store.db\n$")

# A store that cannot be opened for writing no longer reads as "another copy of the game is running":
# its own reason, and a replay that was to keep progress fails instead of reporting success.
safety_check(unwritable_store_has_its_own_message
  "mkdir -p data/store.db && \"$0\" --headless --level Introduction --moves RUULUURUULL --data-dir data; echo \"status $?\"")
set_tests_properties(safety_unwritable_store_has_its_own_message PROPERTIES PASS_REGULAR_EXPRESSION
  "The save store in [^\n]*data cannot be opened \\(unable to open database file\\); play goes on, but progress is not saved.\nstatus 1")
set_tests_properties(safety_unwritable_store_has_its_own_message PROPERTIES FAIL_REGULAR_EXPRESSION "another copy")

# A screenshot is written like an export: a planted link at its name is refused, not written through.
safety_check(screenshot_refuses_a_planted_link
  "ln -s victim.png shot.png && xvfb-run -a -s '-screen 0 800x600x24 -noreset' \"$0\" --data-dir data --level Introduction --frames 3 --screenshot shot.png; echo \"status $?\"; [ ! -e victim.png ] && [ -L shot.png ] && xvfb-run -a -s '-screen 0 800x600x24 -noreset' \"$0\" --data-dir data --level Introduction --frames 3 --screenshot real.png && [ -s real.png ] && [ -z \"$(ls -a | grep tmp)\" ] && echo untouched")
# xvfb-run -a picks its display number racily when two start at once: one at a time, like the render checks.
# The windowed runs load the GL driver, unloaded before the sanitizer's leak check: that check is off here.
set_tests_properties(safety_screenshot_refuses_a_planted_link PROPERTIES PASS_REGULAR_EXPRESSION
  "shot.png: it exists and is not a regular file.*status [1-9].*untouched" RESOURCE_LOCK xvfb
  ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")

# One copy per data folder: while the folder's lock is held (flock(1) takes the same lock a running game
# holds), a second game and an import say so and exit 2, and the read-only save tools still run.
safety_check(a_second_copy_is_refused
  "\"$0\" --headless --level Introduction --moves RUULUURUULL --data-dir data >/dev/null && \"$0\" save export p.json --data-dir data 2>/dev/null && flock data/quorvel.lock sh -c '\"$0\" --headless --level Introduction --moves RUULUURUULL --data-dir data; echo \"game $?\"; \"$0\" save import p.json --data-dir data; echo \"import $?\"; \"$0\" save dump --data-dir data | grep -c Introduction' \"$0\" && \"$0\" --headless --level Introduction --moves RUULUURUULL --data-dir data >/dev/null && echo \"free again\"")
set_tests_properties(safety_a_second_copy_is_refused PROPERTIES PASS_REGULAR_EXPRESSION
  "another copy of the game is using data\ngame 2\n.*another copy of the game is using data\nimport 2\n1\nfree again\n")

# A read-only store.db in a writable folder is reported at start (not after the first completion is lost),
# leaves no file behind, and takes progress again once it is writable. Root writes read-only files, so as
# root the game runs as nobody here.
safety_check(a_read_only_store_is_reported_at_start
  "as() { if [ \"$(id -u)\" = 0 ]; then chown -R 65534:65534 . && setpriv --reuid=65534 --regid=65534 --clear-groups \"$@\"; else \"$@\"; fi; } && \"$0\" --headless --level Introduction --moves RU --data-dir data >/dev/null && chmod 444 data/store.db && as \"$0\" --headless --level Introduction --moves RUULUURUULL --data-dir data >/dev/null; echo \"status $?\"; ls data; chmod 644 data/store.db && as \"$0\" --headless --level Introduction --moves RUULUURUULL --data-dir data >/dev/null && \"$0\" save dump --data-dir data | grep -c '\"Introduction\"'")
set_tests_properties(safety_a_read_only_store_is_reported_at_start PROPERTIES PASS_REGULAR_EXPRESSION
  "cannot be written \\(store.db is read-only\\); play goes on, but progress is not saved.\nstatus 1\nquorvel.lock\nstore.db\n1\n")

# The tools write only regular files: a feed written --out to a link, a FIFO or a device is refused and
# the target left as it was; a script that is a FIFO or an endless device is refused at once.
safety_check(feed_out_and_script_refuse_special_files
  "cp \"${CMAKE_CURRENT_SOURCE_DIR}/../assets/levels/Introduction.txt\" intro.json && ln -s victim link && mkfifo fifo && for out in link fifo /dev/full; do \"$1\" feed --out $out intro.json Intro https://example.invalid/intro; echo \"feed $out $?\"; done; [ ! -e victim ] && [ -L link ] && [ -p fifo ] && [ -c /dev/full ] && echo untouched; for s in fifo /dev/zero; do timeout 20 \"$0\" --headless --script $s; echo \"script $s $?\"; done 2>&1")
set_tests_properties(safety_feed_out_and_script_refuse_special_files PROPERTIES PASS_REGULAR_EXPRESSION
  "link: it exists and is not a regular file\nfeed link 1\n.*fifo: it exists and is not a regular file\nfeed fifo 1\n.*/dev/full: it exists and is not a regular file\nfeed /dev/full 1\nuntouched\n.*fifo is not a regular file.*script fifo 2\n.*/dev/zero is not a regular file.*script /dev/zero 2\n")

# A frame record that cannot be written (a full disk) fails the run instead of leaving an empty file.
safety_check(frame_stats_on_a_full_disk_fail
  "xvfb-run -a -s '-screen 0 800x600x24 -noreset' \"$0\" --data-dir data --level Introduction --frames 3 --frame-stats /dev/full; echo \"status $?\"")
set_tests_properties(safety_frame_stats_on_a_full_disk_fail PROPERTIES PASS_REGULAR_EXPRESSION
  "frame record /dev/full is incomplete\nstatus 1\n" RESOURCE_LOCK xvfb ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0;SDL_AUDIODRIVER=dummy")

# The frame record is streamed, not written whole, but a link planted at its name is refused all the same.
safety_check(frame_stats_refuse_a_planted_link
  "ln -s victim link; xvfb-run -a -s '-screen 0 800x600x24 -noreset' \"$0\" --data-dir data --level Introduction --frames 3 --frame-stats link; echo \"status $?\"; [ ! -e victim ] && [ -L link ] && echo untouched")
set_tests_properties(safety_frame_stats_refuse_a_planted_link PROPERTIES PASS_REGULAR_EXPRESSION
  "status 2\nuntouched\n" RESOURCE_LOCK xvfb ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0;SDL_AUDIODRIVER=dummy")

# Two real copies on one folder: while a windowed game plays (its lock seen in /proc/locks), a second copy
# is refused with status 2 and stores nothing; once the first has ended, the folder is free again.
safety_check(two_copies_on_one_folder
  "printf 'wait 600\\n' > w.txt; xvfb-run -a -s '-screen 0 800x600x24 -noreset' sh -c 'echo $$ > a.pid; exec \"$0\" --data-dir data --script w.txt' \"$0\" 2>/dev/null & for i in $(seq 600); do [ -e data/quorvel.lock ] && grep -q \":$(stat -c %i data/quorvel.lock 2>/dev/null) \" /proc/locks && break; sleep 0.1; done; \"$0\" --headless --level Introduction --moves RUULUURUULL --data-dir data; echo \"second $?\"; kill $(cat a.pid); wait; \"$0\" save dump --data-dir data | grep -c '\"Introduction\"'; \"$0\" --headless --level Introduction --moves RUULUURUULL --data-dir data >/dev/null; echo \"alone $?\"")
set_tests_properties(safety_two_copies_on_one_folder PROPERTIES PASS_REGULAR_EXPRESSION
  "another copy of the game is using data\nsecond 2\n0\nalone 0\n" RESOURCE_LOCK xvfb TIMEOUT 120
  ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0;SDL_AUDIODRIVER=dummy")
