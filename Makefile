# The two commands for a new user: `make play` and `make test`.
# Everything else is listed by `make help`.

JOBS ?= $(shell nproc)
CMAKE ?= cmake
FUZZ_SECONDS ?= 15
FUZZ_LONG_SECONDS ?= 600
EMENV = NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3

.PHONY: help deps build play test unit test-asan test-frontends fuzz-build fuzz-smoke fuzz bench bench-web format lint web-build web clean
.PHONY: pacing soak monkey crash-test test-runs asan-build game-build test-headless

# The machine players (app/autoplay): the long runs and their short forms in `make test`.
SOAK_HUNTS ?= 1000
MONKEY_TAPS ?= 1000000
MONKEY_SEEDS ?= 60
CRASH_TRIALS ?= 1000

help:
	@echo "make play       build and start the game"
	@echo "make test       build and run every test (unit and scenario under sanitizers, fuzz smoke, front-ends, short runs)"
	@echo "make unit       the unit and scenario tests on the desktop build (the quick loop)"
	@echo "make build      build/pelmora and build/pelmora-prefs"
	@echo "make fuzz       run each fuzz target for FUZZ_LONG_SECONDS (default 600)"
	@echo "make bench      build and run the benchmarks (bench-web included)"
	@echo "make bench-web  the web page's first frame in headless chromium, median of five fresh profiles"
	@echo "make web-build  the web bundle in build/web/;  make web  serves it on http://127.0.0.1:8080"
	@echo "make format     clang-format every source;  make lint  clang-tidy"
	@echo "make pacing     the autoplay player over 20 seeds: hunts to each milestone"
	@echo "make soak       SOAK_HUNTS (1000) hunts in one process: leaks, memory, error lines, speed"
	@echo "make monkey     MONKEY_TAPS (10^6) random taps on the sanitizer build, invariants every frame"
	@echo "make crash-test CRASH_TRIALS (1000) SIGKILLed saves, a full disk and a read-only folder"

deps:
	@tools/deps

build: deps
	@$(CMAKE) --preset desktop >/dev/null
	@$(CMAKE) --build build/desktop -j $(JOBS)
	@cp -f build/desktop/pelmora build/pelmora
	@cp -f build/desktop/pelmora-prefs build/pelmora-prefs

play: build
	build/pelmora

# What `make test` needs of the desktop build: the game, the store tool and the
# window test. The unit suite itself runs in the sanitizer build.
game-build: deps
	@$(CMAKE) --preset desktop >/dev/null
	@$(CMAKE) --build build/desktop -j $(JOBS) --target pelmora pelmora-prefs pelmora_window_test pelmora_assets pelmora_font

unit: build
	cd build/desktop && ctest --output-on-failure -j $(JOBS)

# intercept_tls_get_addr=0: the leak check at exit of a runner that drew with
# llvmpipe would read the dynamic TLS of the GL driver (loaded by EGL) through
# a record this glibc no longer matches, and crash in some memory layouts
# ("Scanning DTLS range" with a garbage range). The game's own thread
# locals are static TLS and are still scanned.
test-asan: deps
	@$(CMAKE) --preset asan >/dev/null
	@$(CMAKE) --build build/asan -j $(JOBS)
	cd build/asan && ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

fuzz-build: deps
	@$(CMAKE) --preset fuzz >/dev/null
	@$(CMAKE) --build build/fuzz -j $(JOBS) --target pelmora_fuzzers

fuzz-smoke: fuzz-build
	@tools/run-fuzz $(FUZZ_SECONDS)

fuzz: fuzz-build
	@tools/run-fuzz $(FUZZ_LONG_SECONDS)

# The window under Xvfb and the web bundle in chromium.
test-frontends: game-build web-build
	@tools/desktop-smoke build/desktop
	@tools/e2e

# Short runs of the soak, the monkey and the crash harness.
test-runs: game-build asan-build
	@tools/soak --bin build/desktop/pelmora --hunts 24
	@tools/monkey --bin build/asan/pelmora --taps 6000 --seeds 6
	@tools/crash-test --bin build/desktop --trials 30

# The runner built without GL, window or sound libraries (the headless preset).
test-headless: deps
	@$(CMAKE) --preset headless >/dev/null
	@$(CMAKE) --build build/headless -j $(JOBS) --target pelmora pelmora_assets
	@tools/headless-check build/headless

test: game-build test-asan fuzz-smoke test-frontends test-runs test-headless
	@echo "make test: all passed"

asan-build: deps
	@$(CMAKE) --preset asan >/dev/null
	@$(CMAKE) --build build/asan -j $(JOBS)

pacing: build
	@tools/pacing --bin build/desktop/pelmora --seeds 20 --hunts 40

soak: build
	@tools/soak --bin build/desktop/pelmora --hunts $(SOAK_HUNTS)

monkey: asan-build
	@tools/monkey --bin build/asan/pelmora --taps $(MONKEY_TAPS) --seeds $(MONKEY_SEEDS)

crash-test: build
	@tools/crash-test --bin build/desktop --trials $(CRASH_TRIALS)

bench: deps
	@$(CMAKE) --preset bench >/dev/null
	@$(CMAKE) --build build/bench -j $(JOBS)
	build/bench/pelmora_bench
	@$(MAKE) --no-print-directory bench-web

bench-web: web-build
	@PELMORA_E2E_NO_BUILD=1 tools/e2e --bench

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

lint: build
	@git ls-files 'engine/*.cpp' 'game/*.cpp' 'scene/*.cpp' 'app/*.cpp' | xargs clang-tidy -p build/desktop --quiet

web-build: deps
	@tools/web build

web: web-build
	@tools/web serve

clean:
	rm -rf build
