# Two commands do all set-up on a fresh Debian machine:
#   make run   installs what is missing, builds, creates a demo database if there is none, starts the program
#   make test  installs what is missing, builds with sanitizers and runs every test,
#              those on both engines also against a throwaway PostgreSQL server
#   make package       builds the Debian package build/release/glidewarden_<version>_amd64.deb
#   make package-test  checks that package and installs it into a fresh Debian root (root, network, ~10 min)

PACKAGES := cmake ninja-build g++ pkg-config \
	qt6-base-dev qt6-charts-dev qt6-multimedia-dev libqt6sql6-sqlite libqt6opengl6-dev libgl-dev \
	libxlsxwriter-dev libsqlite3-dev libsodium-dev fonts-noto-cjk xvfb xauth poppler-utils \
	qt6-translations-l10n unzip xdg-utils dpkg-dev debootstrap \
	postgresql postgresql-common libqt6sql6-psql
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
JOBS ?= $(shell nproc)

RUN_BUILD := build/release
TEST_BUILD := build/test
APPDIR := $(RUN_BUILD)/Glidewarden

.PHONY: run test deps build build-test bench clean package package-test

deps:
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -q && $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $$missing; \
	fi

build: deps
	cmake -S . -B $(RUN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGW_BUILD_TESTS=OFF
	cmake --build $(RUN_BUILD) -j $(JOBS)

run: build
	@[ -f $(APPDIR)/Glidewarden.db ] || $(APPDIR)/glidewarden --create-database --demo
	cd $(APPDIR) && ./glidewarden

build-test: deps
	cmake -S . -B $(TEST_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGW_SANITIZE=ON
	cmake --build $(TEST_BUILD) -j $(JOBS)

# The *_pg tests run against a throwaway PostgreSQL server that lives for the
# run only (-t: in a temporary folder, also as root, beside any other cluster).
test: build-test
	cd $(TEST_BUILD) && LANG=C.UTF-8 pg_virtualenv -t -i "--encoding=UTF8 --locale=C.UTF-8" -o fsync=off -o synchronous_commit=off -o full_page_writes=off ctest --output-on-failure -j $(JOBS)

bench: build
	cmake --build $(RUN_BUILD) --target benchmarks -j $(JOBS)

package: build
	cd $(RUN_BUILD) && cpack -G DEB

package-test: package
	tests/package/check-package.sh $(RUN_BUILD)/glidewarden_*_amd64.deb

clean:
	rm -rf build
