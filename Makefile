# Thin wrapper over CMake and CTest. `make run` starts the game, `make test`
# runs every test; both install whatever is missing first (`make run` only what
# building and running the game needs, and it builds only the game and its
# engine). `make package` builds the Debian package.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
WERROR     := $(if $(CI),ON,OFF)

.PHONY: all deps deps-run configure build run package test test-unit test-asan bench fuzz soak valgrind clean

all: build

deps:
	@./tools/install-deps.sh test

deps-run:
	@./tools/install-deps.sh run

configure: deps
	@cmake -S . -B $(BUILD) -DGAME_WERROR=$(WERROR) -DGAME_TESTS=ON > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# A build tree made here first leaves the tests, benchmarks and tools out; one
# that has them keeps them.
run: deps-run
	@cmake -S . -B $(BUILD) -DGAME_WERROR=$(WERROR) $(if $(wildcard $(BUILD)/CMakeCache.txt),,-DGAME_TESTS=OFF) > /dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target laserpuzzle ZenGL
	./$(BUILD)/bin/laserpuzzle

# build/package/laserpuzzle_VERSION_ARCH.deb
package: configure
	@cmake --build $(BUILD) -j $(JOBS) --target laserpuzzle ZenGL package_files
	cd $(BUILD) && cpack -B package

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory test-asan

# The unit tests once more, built with AddressSanitizer and UBSan.
test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -DGAME_SANITIZE=ON -DGAME_BENCH=OFF -DGAME_WERROR=$(WERROR) > /dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS) --target unit_tests ZenGL
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# Fuzzes the level loader, then the recovery file read at start-up, each for
# FUZZ_SECONDS in a clang build of its own; new inputs collect in
# build-fuzz/corpus and build-fuzz/corpus-recovery beside the committed seeds.
FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DGAME_FUZZ=ON -DGAME_BENCH=OFF > /dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_load fuzz_recovery
	@mkdir -p $(FUZZ_BUILD)/corpus $(FUZZ_BUILD)/corpus-recovery
	./$(FUZZ_BUILD)/bin/fuzz_load -max_total_time=$(FUZZ_SECONDS) -timeout=10 $(FUZZ_BUILD)/corpus tests/fuzz/corpus
	./$(FUZZ_BUILD)/bin/fuzz_recovery -max_total_time=$(FUZZ_SECONDS) -timeout=10 $(CURDIR)/$(FUZZ_BUILD)/corpus-recovery \
	  $(CURDIR)/tests/fuzz/recovery-seeds $(CURDIR)/tests/fuzz/corpus

# A long monkey soak in the sanitizer build: a seeded random user for
# SOAK_TICKS timer ticks, every invariant checked after each one.
SOAK_TICKS ?= 1000000
SOAK_SEED  ?= 1
soak: deps
	@cmake -S . -B $(ASAN_BUILD) -DGAME_SANITIZE=ON -DGAME_BENCH=OFF -DGAME_WERROR=$(WERROR) > /dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS) --target unit_tests
	SOAK_TICKS=$(SOAK_TICKS) SOAK_SEED=$(SOAK_SEED) ./$(ASAN_BUILD)/bin/unit_tests --gtest_filter='Soak.*'

# valgrind memcheck on the level runner over every shipped level and the
# stress level, each played VALGRIND_CYCLES times for VALGRIND_TICKS ticks.
VALGRIND_TICKS  ?= 600
VALGRIND_CYCLES ?= 3
valgrind: configure
	@cmake --build $(BUILD) -j $(JOBS) --target levelsim stresslevel
	VALGRIND_TICKS=$(VALGRIND_TICKS) VALGRIND_CYCLES=$(VALGRIND_CYCLES) bash tests/scripts/test_valgrind_levelsim.sh $(BUILD)/bin .

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(BASE_BUILD)

# Benchmarks (never part of `make test`): the editor frame, the tick and file
# benchmarks, and the play tick against the level's size (the limits); the tick benchmarks end with a summary line carrying the playing
# frame's ms. Then the engine's figures (the frame, the game's own memory, CPU
# and start-up under Xvfb) for the engine at BENCH_BASE, built in BASE_BUILD,
# and this one, in alternating runs; with BENCH_BASE empty, or not in the
# clone, this one's alone.
BENCH_BASE ?= 5275c05
BASE_BUILD ?= build-base
bench: deps
	@cmake -S . -B $(BUILD) -DGAME_WERROR=$(WERROR) -DGAME_TESTS=ON -DGAME_BENCH=ON > /dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target game_bench frame_bench startup_bench limits_bench sound_bench levelsim laserpuzzle ZenGL
	./$(BUILD)/bin/frame_bench | tee $(BUILD)/frame_bench.txt
	@grep -q 'frame_ms_playing=' $(BUILD)/frame_bench.txt || { echo "frame_bench gave no figures"; exit 1; }
	FRAME_MS=$$(sed -n 's/.*frame_ms_playing=\([0-9.]*\).*/\1/p' $(BUILD)/frame_bench.txt) ./$(BUILD)/bin/game_bench
	@if [ -n "$(BENCH_BASE)" ] && JOBS=$(JOBS) bash bench/build_base.sh $(BENCH_BASE) $(BASE_BUILD); then \
	  bash bench/before_after.sh $(BASE_BUILD)/build/bin $(BUILD)/bin . ; \
	else \
	  bash bench/before_after.sh - $(BUILD)/bin . 1 ; \
	fi
	./$(BUILD)/bin/limits_bench
	./$(BUILD)/bin/sound_bench
	bash bench/game_audio_cpu.sh $(BUILD)/bin .
