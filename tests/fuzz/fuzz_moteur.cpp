// Cible libFuzzer : un script quelconque passe par l'analyse des définitions, le relevé et la
// mise à jour sans faire tomber le moteur.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "FenetreMuette.h"
#include "analyse/ErreurFichier.h"
#include "insertions/Moteur.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  // Built once per process and reused by later inputs; the process id in the name keeps parallel
  // fuzzing processes from overwriting each other's script.
  static const std::filesystem::path dossier = [] {
    auto d = std::filesystem::temp_directory_path() / ("morvelle-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  const auto script = dossier / "script.sql";
  const auto sortie = dossier / "sortie.sql";
  if (std::FILE* f = std::fopen(script.c_str(), "wb")) {
    std::fwrite(donnees, 1, taille, f);
    std::fclose(f);
  }
  morvelle::FenetreMuette fenetre;
  // Settings come from the input's length, so every byte stays script text: 10 bytes give ordreAmj
  // true, unite value 1 and conserverJour true.
  fenetre.param.ordreAmj = taille % 2 == 0;
  fenetre.param.unite = static_cast<morvelle::Unite>(taille % 3);
  fenetre.param.conserverJour = taille % 5 == 0;
  morvelle::Moteur moteur(fenetre);
  moteur.LierScript(script);
  moteur.LierSortie(sortie);
  // Only ErreurFichier counts as a normal outcome for an arbitrary script; an exception of another
  // type escapes and ends the run as a failure.
  try {
    if (moteur.AnalyserCreate()) {
      moteur.TraiterInserts(true);
      moteur.TraiterInserts(false);
    }
  } catch (const morvelle::ErreurFichier&) {
  }
  return 0;
}
