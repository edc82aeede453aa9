// Mesures du moteur : conversion d'une valeur (chemin rapide et chemin général), parcours d'une
// instruction multi-rangées de taille croissante (le temps doit rester linéaire en la taille).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "moteur/dates/ConvertisseurDate.h"
#include "moteur/fichiers/SortieScript.h"
#include "moteur/fichiers/SourceScript.h"
#include "moteur/passes/Observateur.h"
#include "moteur/passes/Parcours.h"
#include "moteur/sql/Catalogue.h"
#include "moteur/sql/RapportPasse.h"

namespace {

using namespace morvelle;

// Each iteration converts one value, so the reported time is the mean over the four forms of
// input, not the cost of any one of them.
void BM_DecalerDate(benchmark::State& etat) {
  ReglagesDates reglages;
  reglages.nombre = 1;
  reglages.unite = Unite::parMois;
  const ConvertisseurDate convertisseur(reglages);
  const std::string_view valeurs[] = {"'2004-05-17'", "'2004-01-31 10:30:00'", "NULL", "'17.5.2004'"};
  std::string nouveau;
  std::size_t i = 0;
  // The modulus must match the length of valeurs: i = 5 picks index 1, the value with a time.
  for (auto _ : etat) benchmark::DoNotOptimize(convertisseur.Decaler(valeurs[i++ % 4], nouveau));
}
BENCHMARK(BM_DecalerDate);

// Dossier de travail du banc, effacé à la fin.
struct Dossier {
  Dossier() {
    // mkdtemp rewrites the X's in place, so the template has to be a writable array.
    char modele[] = "/tmp/morvelle-banc-XXXXXX";
    chemin = mkdtemp(modele);
  }
  ~Dossier() { std::filesystem::remove_all(chemin); }
  std::filesystem::path chemin;
};

// Une instruction INSERT … VALUES (…),(…) de `nbRangees` rangées, deux dates chacune, mise à jour.
void BM_InsertMultiRangees(benchmark::State& etat) {
  const int nbRangees = static_cast<int>(etat.range(0));
  // Declared before source, hence destroyed after it: the directory goes last.
  Dossier dossier;
  std::string texte = "CREATE TABLE t (id INTEGER, d DATE, x TEXT, e DATETIME);\nINSERT INTO t VALUES ";
  // No line break separates the rows, so the whole INSERT is one line that grows with nbRangees.
  // The quoted text holds a comma, parentheses and doubled quotes, which must not count as
  // separators.
  for (int i = 0; i < nbRangees; ++i)
    texte += std::string(i ? "," : "") + "(" + std::to_string(i) +
             ",'2004-01-31','texte, (avec) ''virgules''','2010-12-31 23:59:59')";
  texte += ";\n";
  const auto script = dossier.chemin / "script.sql";
  if (std::FILE* f = std::fopen(script.c_str(), "wb")) {
    std::fwrite(texte.data(), 1, texte.size(), f);
    std::fclose(f);
  }
  Observateur observateur;
  Catalogue catalogue;
  RapportPasse rapport;
  ParametresLecture analyse;
  analyse.cataloguer = true;
  SourceScript source(script);
  // Untimed pass without output; it fills the catalogue whose columns are marked just below.
  Parcourir(source, nullptr, catalogue, analyse, ReglagesDates{}, rapport, observateur);
  for (TableDate& table : catalogue.tables)
    for (ChampDate& champ : table.champs) champ.champChoisi = true;
  ReglagesDates reglages;
  reglages.nombre = 1;
  ParametresLecture miseAJour;
  miseAJour.ecrire = true;
  // Opening the output and Valider() are timed along with the pass.
  for (auto _ : etat) {
    SortieScript sortie(dossier.chemin / "sortie.sql");
    sortie.Ouvrir();
    Parcourir(source, &sortie, catalogue, miseAJour, reglages, rapport, observateur);
    sortie.Valider();
  }
  // Throughput counts input bytes, CREATE line included, not bytes written.
  etat.SetBytesProcessed(static_cast<std::int64_t>(etat.iterations()) * static_cast<std::int64_t>(texte.size()));
  etat.SetComplexityN(nbRangees);
}
// Runs 256, 1024, 4096, 16384 and 65536 rows, then fits the times to a linear law.
BENCHMARK(BM_InsertMultiRangees)->RangeMultiplier(4)->Range(256, 65536)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
