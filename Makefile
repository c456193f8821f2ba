# Two entry points that do all the set-up on a fresh machine:
#   make play   installs what is missing, builds the release game and starts it
#   make test   installs what is missing, builds with the sanitizers and runs every test
JOBS ?= $(shell nproc 2>/dev/null || echo 4)
ARGS ?=

.PHONY: deps play build-release build-debug test bench clean

deps:
	bash scripts/install-deps

build-release: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

build-debug: deps
	cmake --preset debug
	cmake --build --preset debug -j $(JOBS)

play: build-release
	./build/release/app/quelmire $(ARGS)

test: build-debug
	ctest --preset debug -j $(JOBS)

bench: build-release
	./build/release/bench/quelmire-bench $(ARGS)

clean:
	rm -rf build
