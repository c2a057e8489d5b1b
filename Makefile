# Set-up and everyday commands: `make run` builds and starts the program, `make test` builds and runs every test,
# `make bench` builds the benchmarks in their own build and prints every performance figure against its goal.
BUILD ?= build
BENCH_BUILD ?= build-bench
JOBS ?= $(shell nproc)

.PHONY: run test build deps configure clean bench

run: build
	cd $(BUILD)/game && ./kvelin

# The real-window scenarios run alone after the rest; they live on real time and real sound,
# so one that a busy machine disturbed gets a second try.
test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -E '^real_'
	ctest --test-dir $(BUILD) --output-on-failure -R '^real_' --repeat until-pass:2

build: configure
	cmake --build $(BUILD) -j $(JOBS)

configure: deps
	@[ -f $(BUILD)/CMakeCache.txt ] || cmake -S . -B $(BUILD)

deps:
	@tools/install-deps.sh

# A build of its own (the same build type as the shipped one) with the benchmarks in it; the tests' build is left alone.
bench: deps
	@[ -f $(BENCH_BUILD)/CMakeCache.txt ] || cmake -S . -B $(BENCH_BUILD) -DKVELIN_BENCH=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target kvelin kvelin-bench bench_pages bench_present bench_credits bench_tones
	tools/bench.sh $(BENCH_BUILD)

clean:
	rm -rf $(BUILD)
