# make test   install what is missing, build the tests (sanitizers, warnings as errors), run them
# make tsan   build the tests with ThreadSanitizer and run them
# make bench  build the benchmarks optimised and run them
# make fuzz   build the fuzz targets (clang, libFuzzer) and run each for FUZZ_SECONDS (60),
#             FUZZ_JOBS (JOBS) at a time
# make production  build the game as players get it (no developer tool; checked after its link)
# make run    build the game as players get it (the production flavour, no developer tools) and run it
#             (ARGS='--seconds N --answers A,B --data-dir D --virtual-clock --headless')
# make run-dev build the development flavour (the developer tools and console commands) and run it
# make backend build the backend server and run it on 127.0.0.1 (ARGS='--port N --db FILE ...')
# make collector  build and run the local analytics collector (ARGS='--port N --reply ok|500|auth|malformed --hold-after N')

# The compiler cache's settings (paths relative to the project root) live in
# the presets' environment, so a plain `cmake --build --preset test` hits the
# cache as these targets do.
JOBS ?= $(shell nproc)

.PHONY: deps test tsan bench fuzz production run run-dev simulate screens season-screens backend collector clean

deps:
	@scripts/install-deps

test: deps
	cmake --preset test
	cmake --build --preset test -j $(JOBS)
	ctest --preset test -j $(JOBS)

# ASLR is turned off for the run: the ThreadSanitizer run time of this
# compiler maps its shadow at fixed addresses that a randomised layout with
# many random bits can overlap. scripts/tsan-suppressions.txt names the one
# library built without the sanitizer that runs threads of its own.
tsan: deps
	cmake --preset tsan
	cmake --build --preset tsan -j $(JOBS)
	TSAN_OPTIONS="suppressions=$(CURDIR)/scripts/tsan-suppressions.txt $$TSAN_OPTIONS" \
	  setarch $$(uname -m) -R ctest --preset tsan -j $(JOBS)

bench: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	@scripts/run-benchmarks build/release/bench

fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	@FUZZ_JOBS=$${FUZZ_JOBS:-$(JOBS)} scripts/run-fuzzers build/fuzz/fuzz fuzz/corpus

# A new player's first session, shot step by step into docs/screens/session/
# with its contact sheet (the same session the tests check).
screens: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target screens

# The first two seasons played in a window (under xvfb-run) to the second
# season's first trade, shot into docs/screens/seasons/ with a contact sheet.
season-screens: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target season-screens

# The game as players get it, built and checked for developer tools.
production: deps
	cmake --preset production
	cmake --build --preset production -j $(JOBS) --target moorfield

run: production
	build/production/moorfield $(ARGS)

run-dev: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target moorfield
	build/release/moorfield $(ARGS)

# The economy simulator: make simulate ARGS='--duration 30.00:00 --runs 3 --seed 7 --out DIR'
simulate: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target moorfield-sim
	build/release/moorfield-sim $(ARGS)

# The server signs with the development key of the credentials file the build
# writes its credentials from, so the game built beside it is answered.
CREDENTIALS ?= $(or $(XDG_CONFIG_HOME),$(HOME)/.config)/moorfield/game_credentials.json
BACKEND_PORT ?= 0
backend: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target moorfield-backend
	build/release/moorfield-backend --port $(BACKEND_PORT) --db build/release/backend.sqlite \
	  --key-file $(CREDENTIALS) $(ARGS)

collector: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target telvar-collector
	build/release/telvar-collector $(ARGS)

clean:
	rm -rf build
