# Set-up and everyday commands: `make run` builds and starts the program, `make test` builds and runs every test,
# `make bench` builds the benchmarks in their own build and prints every performance figure against its goal;
# `make web` builds the web page into build-web/site, `make web-run` serves it on 127.0.0.1.
BUILD ?= build
BENCH_BUILD ?= build-bench
WEB_BUILD ?= build-web
PORT ?= 8080
JOBS ?= $(shell nproc)
# emscripten's linker runs under node and needs Debian's JavaScript modules (acorn) on its path.
WEB_ENV = NODE_PATH=/usr/share/nodejs

.PHONY: run test build deps configure clean bench web web-run

run: build
	cd $(BUILD)/game && ./kvelin

# The web page's scenarios drive the site that `make web` builds, so it is built first; they
# run one at a time (RUN_SERIAL) among the rest. The real-window scenarios run alone after the
# rest. They live on real time and real sound: one gets a second try only when the machine's
# load is shown to explain its failure (tests/real/run_scenario.sh), and one that passed on its
# second try is named at the end.
test: build web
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
# The web page's figures come from the site that `make web` builds.
bench: deps web
	@[ -f $(BENCH_BUILD)/CMakeCache.txt ] || cmake -S . -B $(BENCH_BUILD) -DKVELIN_BENCH=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target kvelin kvelin-bench bench_pages bench_present bench_credits bench_tones bench_bare_window kv_virtual_pad ssip_listener
	tools/bench.sh $(BENCH_BUILD) $(WEB_BUILD)/site

# The web page: the build-time tools run in a native build of their own (build-web/host), whose
# generated sources and data files the emscripten build takes; the site is build-web/site.
web:
	@tools/install-deps.sh web
	@[ -f $(WEB_BUILD)/host/CMakeCache.txt ] || cmake -S . -B $(WEB_BUILD)/host
	cmake --build $(WEB_BUILD)/host -j $(JOBS) --target kv_images kv_confont game_data icons
	@[ -f $(WEB_BUILD)/CMakeCache.txt ] || $(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) \
	  -DCMAKE_BUILD_TYPE=Release -DKVELIN_HOST_BUILD=$(abspath $(WEB_BUILD)/host)
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)
	@tools/web-size.sh $(WEB_BUILD)/site
	@echo "The site is in $(WEB_BUILD)/site"

# Any static file server will do; this one serves the site compressed, as a real one does, until stopped (Ctrl+C).
web-run: web
	@echo "Kvelinada: http://127.0.0.1:$(PORT)/"
	tools/serve-site.py $(WEB_BUILD)/site $(PORT)

clean:
	rm -rf $(BUILD) $(WEB_BUILD)
