# Deux commandes suffisent sur une Debian 12 neuve : « make run » et « make test ».
CONSTRUCTION ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test construire dependances clean bench fuzz

run: construire
	./$(CONSTRUCTION)/interface/morvelle

test: construire
	cd $(CONSTRUCTION) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

construire: dependances
	cmake -S . -B $(CONSTRUCTION) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(CONSTRUCTION) -j $(JOBS)

dependances:
	./scripts/installer-dependances.sh

# Mesure l'outil tel qu'il est construit (construit seulement s'il manque) : voir bench/banc.sh.
bench:
	MORVELLE_CLI="$${MORVELLE_CLI:-$(CONSTRUCTION)/cli/morvelle-cli}" ./bench/banc.sh

# Cibles libFuzzer construites avec clang dans build-fuzz, chacune lancée FUZZ_SECONDES secondes.
fuzz: dependances
	./scripts/fuzz.sh

clean:
	rm -rf $(CONSTRUCTION)
