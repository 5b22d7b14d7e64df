# The two commands a player or a developer needs. Both install missing Debian packages first.
PRESET ?= release
BIN := build/$(PRESET)/grumblenook
ARGS ?=

.PHONY: play test build deps clean

deps:
	./scripts/install-deps.sh

build: deps
	@test -f build/$(PRESET)/build.ninja || cmake --preset $(PRESET)
	cmake --build --preset $(PRESET)

play: build
	$(BIN) $(ARGS)

test: build
	ctest --preset $(PRESET)

clean:
	rm -rf build
