// Exports mysqldump --replace et --insert-ignore : REPLACE INTO et INSERT IGNORE INTO se lisent
// comme INSERT ; la sortie à +1 mois est celle que MariaDB a confirmée en la rechargeant.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "moteur/passes/Moteur.h"

namespace morvelle {
namespace {

std::string Contenu(const std::filesystem::path& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

TEST(ExportReplace, UnMoisDePlus) {
  char modele[] = "/tmp/morvelle-replace-XXXXXX";
  ASSERT_NE(mkdtemp(modele), nullptr);
  const std::filesystem::path dossier = modele;
  const std::filesystem::path donnees = MORVELLE_DONNEES;
  for (const char* nom : {"mysqldump-replace", "mysqldump-insert-ignore"}) {
    SCOPED_TRACE(nom);
    ReglagesDates dates;
    dates.nombre = 1;
    dates.unite = Unite::parMois;
    Selection tous;
    tous.tous = true;
    Observateur observateur;
    Moteur moteur;
    const RapportPasse rapport = moteur.MettreAJourEnUneLecture(
        donnees / (std::string(nom) + ".sql"), dossier / "sortie.sql", ReglagesAnalyse{}, tous, dates, observateur);
    EXPECT_TRUE(rapport.datesValides);
    EXPECT_EQ(moteur.champs(), (std::vector<std::string>{"`commande`.`dateCde`", "`commande`.`livraison`"}));
    EXPECT_EQ(Contenu(dossier / "sortie.sql"), Contenu(donnees / (std::string(nom) + "-plus1mois.attendu.sql")));
  }
  std::filesystem::remove_all(dossier);
}

}  // namespace
}  // namespace morvelle
