// Mesures du moteur : conversion d'une valeur, instruction multi-lignes de taille croissante
// (le temps doit rester linéaire en la taille), parcours complet d'un script.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FenetreMuette.h"
#include "analyse/Catalogue.h"
#include "analyse/Dialecte.h"
#include "analyse/LectureInstruction.h"
#include "insertions/AnalyseInsert.h"
#include "insertions/ConversionDate.h"
#include "insertions/Moteur.h"
#include "insertions/RemplacementValeur.h"

namespace {

using namespace morvelle;

void BM_ConvertirDate(benchmark::State& etat) {
  FenetreMuette fenetre;
  ConvertisseurDate convertisseur(fenetre, false);
  ChampDate champ;
  const std::string_view valeurs[] = {"'2004-05-17'", "'2004-01-31 10:30:00'", "NULL", "'1999-12-31'"};
  std::size_t i = 0;
  for (auto _ : etat) benchmark::DoNotOptimize(convertisseur.ConvertirDate(valeurs[i++ % 4], champ));
}
BENCHMARK(BM_ConvertirDate);

// Une instruction INSERT … VALUES (…),(…) de `nbLignes` lignes de valeurs, deux dates chacune.
void BM_InsertMultiLignes(benchmark::State& etat) {
  const int nbLignes = static_cast<int>(etat.range(0));
  Catalogue catalogue;
  TableDate& table = catalogue.EnregistrerTable("t");
  table.EnregistrerChamp(2, "d");
  table.EnregistrerChamp(4, "e");
  for (ChampDate& c : table.champs) c.champChoisi = true;
  // Chaque ligne de valeurs est entre parenthèses.
  std::string texte = "INSERT INTO t VALUES ";
  for (int i = 0; i < nbLignes; ++i)
    texte += std::string(i ? "," : "") + "(" + std::to_string(i) +
             ",'2004-01-31','texte, (avec) ''virgules''','2010-12-31 23:59:59')";
  texte += ";";
  Instruction instruction;
  instruction.instr = texte;
  instruction.finLigne = {texte.size()};

  FenetreMuette fenetre;
  ConvertisseurDate convertisseur(fenetre, false);
  Reecriture reecriture;
  const Dialecte dialecte;
  AnalyseurInsert analyseur(catalogue, convertisseur, &reecriture, dialecte);
  for (auto _ : etat) {
    reecriture.Commencer(instruction);
    analyseur.AnalyserInsert(instruction, 0);
    benchmark::DoNotOptimize(reecriture.Texte().size());
  }
  etat.SetBytesProcessed(static_cast<std::int64_t>(etat.iterations()) * static_cast<std::int64_t>(texte.size()));
  etat.SetComplexityN(nbLignes);
}
BENCHMARK(BM_InsertMultiLignes)->RangeMultiplier(4)->Range(256, 65536)->Complexity(benchmark::oN);

// Parcours complet (relevé puis mise à jour) du script nommé par MORVELLE_BENCH_SCRIPT, par
// exemple un script produit par gen-dump.
void BM_ParcoursScript(benchmark::State& etat) {
  const char* chemin = std::getenv("MORVELLE_BENCH_SCRIPT");
  if (chemin == nullptr) {
    etat.SkipWithError("MORVELLE_BENCH_SCRIPT non défini");
    return;
  }
  const auto sortie = std::filesystem::temp_directory_path() / "morvelle-bench-sortie.sql";
  FenetreMuette fenetre;
  Moteur moteur(fenetre);
  moteur.LierScript(chemin);
  moteur.LierSortie(sortie);
  moteur.AnalyserCreate();
  for (auto _ : etat) {
    moteur.TraiterInserts(etat.range(0) == 0);
  }
  etat.SetBytesProcessed(static_cast<std::int64_t>(etat.iterations()) *
                         static_cast<std::int64_t>(std::filesystem::file_size(chemin)));
  std::filesystem::remove(sortie);
}
BENCHMARK(BM_ParcoursScript)->Arg(0)->Arg(1)->ArgName("miseAJour")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
