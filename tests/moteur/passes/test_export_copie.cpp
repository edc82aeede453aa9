// Un export pg_dump au format par défaut (blocs COPY), avec des colonnes date, timestamp et
// timestamptz : la mise à jour d'un mois, colonnes TIMESTAMP comprises, donne octet pour octet la
// sortie vérifiée en la rechargeant dans PostgreSQL.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "moteur/passes/Moteur.h"

namespace morvelle {
namespace {

// Compares files as whole strings read in binary mode, so a changed line ending fails as surely as
// a wrong date. One test drives the engine through a complete one-pass update and checks its
// report, its field list and its output; the other stops at the analysis and checks the fields and
// the interval. Each builds its own Moteur, and the fixture gives each a new directory for what it
// writes.
std::string Contenu(const std::filesystem::path& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

class ExportCopie : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X in place, so the template must be a writable local array; a
    // pointer to the literal would not do.
    char modele[] = "/tmp/morvelle-copie-XXXXXX";
    ASSERT_NE(mkdtemp(modele), nullptr);
    dossier_ = modele;
  }
  void TearDown() override { std::filesystem::remove_all(dossier_); }
  std::filesystem::path dossier_;
};

TEST_F(ExportCopie, UnMoisDePlusColonnesTimestampComprises) {
  const std::filesystem::path donnees = MORVELLE_DONNEES;
  ReglagesAnalyse analyse;
  // This makes quand and zone count as date fields; with default settings the next test finds jour
  // alone.
  analyse.horodatages = true;
  ReglagesDates dates;
  dates.nombre = 1;
  dates.unite = Unite::parMois;
  Selection tous;
  tous.tous = true;
  Observateur observateur;
  Moteur moteur;
  const RapportPasse rapport = moteur.MettreAJourEnUneLecture(donnees / "pgdump-copie.sql", dossier_ / "sortie.sql",
                                                              analyse, tous, dates, observateur);
  EXPECT_TRUE(rapport.datesValides);
  EXPECT_EQ(moteur.champs(),
            (std::vector<std::string>{"public.evenements.jour", "public.evenements.quand", "public.evenements.zone"}));
  EXPECT_EQ(Contenu(dossier_ / "sortie.sql"), Contenu(donnees / "pgdump-copie-horodatages-plus1mois.attendu.sql"));
}

TEST_F(ExportCopie, SansLOptionSeuleLaColonneDateCompte) {
  const std::filesystem::path donnees = MORVELLE_DONNEES;
  Observateur observateur;
  Moteur moteur;
  moteur.AnalyserCreate(donnees / "pgdump-copie.sql", ReglagesAnalyse{}, ReglagesDates{}, observateur);
  ASSERT_EQ(moteur.champs(), std::vector<std::string>{"public.evenements.jour"});
  ASSERT_TRUE(moteur.intervallesPrets());
  ASSERT_TRUE(moteur.intervalles()[0].has_value());
  using namespace std::chrono;
  EXPECT_EQ(moteur.intervalles()[0]->debut, year{1999} / December / 31);
  EXPECT_EQ(moteur.intervalles()[0]->fin, year{2004} / February / 29);
}

}  // namespace
}  // namespace morvelle
