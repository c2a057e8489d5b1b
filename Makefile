# Set-up and everyday commands: `make run` builds and starts the program, `make test` builds and runs every test,
# `make bench` builds the benchmarks in their own build and prints every performance figure against its goal.
BUILD ?= build
BENCH_BUILD ?= build-bench
JOBS ?= $(shell nproc)

.PHONY: run test build deps configure clean bench

run: build
	cd $(BUILD)/game && ./kvelin

# The real-window scenarios run alone after the rest. They live on real time and real sound:
# one gets a second try only when the machine's load is shown to explain its failure
# (tests/real/run_scenario.sh), and one that passed on its second try is named at the end.
test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -E '^real_'
	@rm -f $(BUILD)/real-retried.txt
	@ctest --test-dir $(BUILD) --output-on-failure -R '^real_'; status=$$?; \
	  if [ -s $(BUILD)/real-retried.txt ]; then \
	    echo "Passed only on a second try, after the machine's load held the program up:"; \
	    sed 's/^/  /' $(BUILD)/real-retried.txt; fi; \
	  exit $$status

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
