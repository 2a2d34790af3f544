# The two commands a newcomer needs: `make run` and `make test`. Everything else is here for convenience.
SHELL := /bin/bash
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_SEED ?= 0
SAMPLE ?= samples/family.ged
GENERATOR = cmake -G Ninja
PREFIX ?= /usr/local

.PHONY: deps build run install test test-asan test-tsan bench fuzz clean

deps:
	@scripts/install-deps.sh

$(BUILD)/build.ninja: | deps
	$(GENERATOR) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# Reads the bundled sample like a user would; the input is copied first so that the log lands
# beside the copy and the repository stays clean.
run: build
	@scripts/run-sample.sh $(BUILD) $(SAMPLE)

# The desktop program with its .desktop entry and icon, under PREFIX.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) test-asan

# The core and command-line tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: deps
	@[ -f $(ASAN_BUILD)/build.ninja ] || $(GENERATOR) -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug \
	    -DTELVOR_SANITIZE=ON -DTELVOR_BENCH=OFF -DTELVOR_CORE_ONLY=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	    ctest --output-on-failure -j $(JOBS)

# The tests that write the report on several threads, under ThreadSanitizer.
test-tsan: deps
	@[ -f $(TSAN_BUILD)/build.ninja ] || $(GENERATOR) -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DTELVOR_TSAN=ON -DTELVOR_BENCH=OFF -DTELVOR_CORE_ONLY=ON
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target telvor_thread_tests
	TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 $(TSAN_BUILD)/tests/telvor_thread_tests

bench: build
	@scripts/run-bench.sh $(BUILD)

# Runs every fuzz target for FUZZ_SECONDS seconds each, seeded from the test fixtures and the corpus.
fuzz: deps
	@[ -f $(FUZZ_BUILD)/build.ninja ] || CXX=clang++ $(GENERATOR) -S . -B $(FUZZ_BUILD) \
	    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTELVOR_FUZZ=ON -DTELVOR_TESTS=OFF -DTELVOR_BENCH=OFF -DTELVOR_CORE_ONLY=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@scripts/run-fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_SEED)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD)
