// Catalogue des colonnes date : tables trouvées par leur clé (nom cité ou nu, qualifié ou non),
// colonnes par leur nom ou leur rang, entrées de la liste des champs.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "moteur/sql/Catalogue.h"
#include "moteur/sql/LexeurNoms.h"
#include "moteur/texte/Texte.h"

namespace morvelle {
namespace {

Catalogue Construire(const std::vector<std::string_view>& tables) {
  Catalogue catalogue;
  for (std::string_view nom : tables) {
    catalogue.EnregistrerTable(nom);
    catalogue.EnregistrerChamp(1, "d");
  }
  return catalogue;
}

// Rang dans le catalogue de la table trouvée pour `nom` tel qu'un INSERT l'écrit, ou -1.
int Trouver(const Catalogue& catalogue, std::string_view nom) {
  const TableDate* t = catalogue.ChercherNom(nom);
  return t == nullptr ? -1 : static_cast<int>(t - catalogue.tables.data());
}

TEST(Catalogue, HomonymesLaRechercheTrouveLePremier) {
  const Catalogue catalogue = Construire({"\"Commande\"", "commande"});
  for (std::string_view nom : {"Commande", "COMMANDE", "`commande`", "[Commande]", "\"commande\""}) {
    SCOPED_TRACE(nom);
    EXPECT_EQ(Trouver(catalogue, nom), 0);
  }
  EXPECT_EQ(catalogue.EntreesChamps(), (std::vector<std::string>{"\"Commande\".d", "commande.d"}));
}

TEST(Catalogue, NomsQualifies) {
  const Catalogue catalogue = Construire({"public.t", "a.u", "b.u", "v", "`w`", "s1.x", "S1.\"X\""});
  const struct {
    const char* nom;
    int table;
  } cas[] = {
      {"public.t", 0},   {"\"public\".\"t\"", 0},
      {"t", 0},          {"autre.t", 0},  // une seule table « t »
      {"u", -1},         {"c.u", -1},
      {"a.u", 1},        {"[b].[u]", 2},  // deux : le nom entier décide
      {"v", 3},          {"s.v", 3},
      {"`base`.`w`", 4}, {"w", 4},
      {"x", 5},          {"s1.x", 5},
      {"s2.x", 5},  // deux fois le même nom entier
      {"y", -1},         {"", -1},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(Trouver(catalogue, c.nom), c.table);
  }
}

TEST(Catalogue, ClesDesTables) {
  Catalogue catalogue;
  const TableDate& t = catalogue.EnregistrerTable(" \t\"public\".\"Commande\"");
  EXPECT_EQ(t.nomTable, "\"public\".\"Commande\"");
  EXPECT_EQ(t.cle, "PUBLIC.COMMANDE");
  EXPECT_EQ(t.cleCourte, "COMMANDE");
  EXPECT_EQ(CleCourte("public.Commande"), "COMMANDE");
  EXPECT_EQ(CleCourte("Commande"), "COMMANDE");
  EXPECT_EQ(CleCourte("`base`.`t`"), "T");
  // Un point entre guillemets appartient au nom : « "a.b" » est une seule partie.
  EXPECT_EQ(CleCourte("\"a.b\""), "A.B");
  EXPECT_EQ(CleCourte("s.\"a.b\""), "A.B");
}

TEST(Catalogue, ColonnesParNomEtParRang) {
  Catalogue catalogue;
  catalogue.EnregistrerTable("T");
  catalogue.EnregistrerChamp(2, "\"Date Cde\"");
  catalogue.EnregistrerChamp(4, "livraison");
  catalogue.EnregistrerChamp(5, "LIVRAISON");
  catalogue.EnregistrerTable("U");
  catalogue.EnregistrerChamp(1, "e");
  const TableDate& t = catalogue.tables[0];
  EXPECT_EQ(t.ChercherChamp("DATE CDE"), 0);
  // Un nom de colonne répété : la première correspondance l'emporte.
  EXPECT_EQ(t.ChercherChamp("LIVRAISON"), 1);
  EXPECT_EQ(t.ChercherChamp("ID"), -1);
  EXPECT_EQ(t.ChampAuRang(2), 0);
  EXPECT_EQ(t.ChampAuRang(4), 1);
  EXPECT_EQ(t.ChampAuRang(5), 2);
  EXPECT_EQ(t.ChampAuRang(1), -1);
  EXPECT_EQ(t.ChampAuRang(99), -1);
  EXPECT_EQ(t.champs[2].rangChamp, 5);
  // Les entrées de la liste des champs se suivent d'une table à l'autre.
  EXPECT_EQ(catalogue.tables[1].champs[0].entree, 3u);
  EXPECT_EQ(catalogue.nbLignesCh(), 4u);
  EXPECT_EQ(catalogue.EntreesChamps(),
            (std::vector<std::string>{"T.\"Date Cde\"", "T.livraison", "T.LIVRAISON", "U.e"}));
  catalogue.Vider();
  EXPECT_EQ(catalogue.nbTables(), 0u);
  EXPECT_EQ(catalogue.nbLignesCh(), 0u);
  EXPECT_TRUE(catalogue.EntreesChamps().empty());
}

TEST(Catalogue, ReleveDesIntervalles) {
  ChampDate champ;
  EXPECT_TRUE(champ.releve.vide());
  for (Jours j : {100, 50, 200, 150, -719162}) champ.Relever(j);
  EXPECT_FALSE(champ.releve.vide());
  EXPECT_EQ(champ.releve.plusAncienne(), -719162);
  EXPECT_EQ(champ.releve.plusRecente(), 200);
}

}  // namespace
}  // namespace morvelle
