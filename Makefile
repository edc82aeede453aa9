# Deux commandes suffisent sur une Debian 12 neuve : « make run » et « make test ».
CONSTRUCTION ?= build
# Moteur, outil en ligne de commande et leurs tests sous AddressSanitizer et UBSan, sans la fenêtre.
CONSTRUCTION_ASAN ?= build-asan
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# Avertissements comptés comme erreurs : seulement pour les constructions de « make test ».
WERROR ?= OFF

.PHONY: run test construire construire-asan dependances clean bench fuzz

run: construire
	./$(CONSTRUCTION)/interface/morvelle

# Les tests tournent deux fois : construction ordinaire, puis sous les sanitizers, arrêtés à la
# première erreur (fuite de mémoire comprise).
test: WERROR = ON
test: construire construire-asan
	cd $(CONSTRUCTION) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
	cd $(CONSTRUCTION_ASAN) && ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 \
	  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

construire: dependances
	cmake -S . -B $(CONSTRUCTION) -DCMAKE_BUILD_TYPE=Release -DMORVELLE_WERROR=$(WERROR)
	cmake --build $(CONSTRUCTION) -j $(JOBS)

# -O1 -g1 : assez vite construit et lancé, piles lisibles.
construire-asan: dependances
	cmake -S . -B $(CONSTRUCTION_ASAN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
	  -DMORVELLE_SANITIZE=ON -DMORVELLE_FENETRE=OFF -DMORVELLE_WERROR=$(WERROR)
	cmake --build $(CONSTRUCTION_ASAN) -j $(JOBS)

dependances:
	./scripts/installer-dependances.sh

# Mesure l'outil tel qu'il est construit (construit seulement s'il manque) : voir bench/banc.sh.
bench:
	MORVELLE_CLI="$${MORVELLE_CLI:-$(CONSTRUCTION)/cli/morvelle-cli}" ./bench/banc.sh

# Cibles libFuzzer construites avec clang dans build-fuzz, chacune lancée FUZZ_SECONDES secondes.
fuzz: dependances
	./scripts/fuzz.sh

clean:
	rm -rf $(CONSTRUCTION) $(CONSTRUCTION_ASAN)
