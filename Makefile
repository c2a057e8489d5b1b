# Set-up and everyday commands: `make run` builds and starts the program, `make test` builds and runs every test,
# `make bench` builds the benchmarks in their own build and prints every performance figure against its goal;
# `make web` builds the web page into build-web/site, `make web-run` serves it on 127.0.0.1;
# `make windows` cross-builds the Windows zip, `make windows-test` runs its tests under Wine.
BUILD ?= build
BENCH_BUILD ?= build-bench
WEB_BUILD ?= build-web
PORT ?= 8080
JOBS ?= $(shell nproc)
WINDOWS_BUILD ?= build-windows
# The Windows build's libraries, built once from Debian's sources; CI keeps them outside its clone.
WINDOWS_DEPS ?= $(WINDOWS_BUILD)/deps
# Wine in a prefix of the build's own, quiet, without the offers to install .NET or a browser engine.
WINE_ENV = WINEPREFIX=$(abspath $(WINDOWS_BUILD)/wine) WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# The window scenarios that run against kvelin.exe under Wine (those of Linux's own desktop,
# display and devices stay Linux's). reset_help_click is not among them yet: under Wine the
# recording put Ctrl+R's two blips 106 to 108 ms apart, not 100, in three runs of four.
WINDOWS_SCENARIOS ?= menu repair_close new_game_full_quit slow_click full_screen
# emscripten's linker runs under node and needs Debian's JavaScript modules (acorn) on its path.
WEB_ENV = NODE_PATH=/usr/share/nodejs

.PHONY: run test build deps configure clean bench web web-run windows windows-test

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
# The web page's figures come from the site that `make web` builds, the Windows figures from
# the zip that `make windows` made, where it is there.
bench: deps web
	@[ -f $(BENCH_BUILD)/CMakeCache.txt ] || cmake -S . -B $(BENCH_BUILD) -DKVELIN_BENCH=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target kvelin kvelin-bench bench_pages bench_present bench_credits bench_tones bench_bare_window kv_virtual_pad ssip_listener
	tools/bench.sh $(BENCH_BUILD) $(WEB_BUILD)/site $(WINDOWS_BUILD)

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

# Windows: the build-time tools run in a native build of their own (build-windows/host), whose
# generated sources and data files the cross-build (build-windows/cross, mingw-w64) takes, with
# SDL2, libpng, GoogleTest and Google Benchmark built for it once from Debian's source packages.
windows:
	@tools/install-deps.sh windows
	@[ -f $(WINDOWS_BUILD)/host/CMakeCache.txt ] || cmake -S . -B $(WINDOWS_BUILD)/host
	cmake --build $(WINDOWS_BUILD)/host -j $(JOBS) --target kv_images kv_images_badsmall kv_confont game_data icons
	JOBS=$(JOBS) tools/windows/build-deps.sh $(WINDOWS_DEPS)
	@[ -f $(WINDOWS_BUILD)/cross/CMakeCache.txt ] || cmake -S . -B $(WINDOWS_BUILD)/cross \
	  -DCMAKE_TOOLCHAIN_FILE=$(abspath tools/windows/mingw-w64.cmake) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DKVELIN_WINDOWS_DEPS=$(abspath $(WINDOWS_DEPS)) -DKVELIN_HOST_BUILD=$(abspath $(WINDOWS_BUILD)/host)
	cmake --build $(WINDOWS_BUILD)/cross -j $(JOBS)
	@cp $(WINDOWS_BUILD)/cross/Kvelinada-*-win64.zip $(WINDOWS_BUILD)/
	@echo "The zip is $$(ls $(WINDOWS_BUILD)/Kvelinada-*-win64.zip)"

# The unit tests and the simulated PC's end-to-end tests built for Windows, under Wine; then the
# zip unpacked into a folder with spaces and Czech letters, and the window scenarios against its
# kvelin.exe under Wine and Xvfb, each screen against the native simulated PC's.
windows-test: windows
	$(WINE_ENV) wineboot -i >/dev/null 2>&1
	$(WINE_ENV) ctest --test-dir $(WINDOWS_BUILD)/cross --output-on-failure -j $(JOBS)
	cmake --build $(WINDOWS_BUILD)/host -j $(JOBS) --target kvelin-sim realcheck
	$(WINE_ENV) tests/windows/run.sh $(WINDOWS_BUILD) $(WINDOWS_SCENARIOS)

clean:
	rm -rf $(BUILD) $(WEB_BUILD) $(WINDOWS_BUILD)
