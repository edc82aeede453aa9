// Remplacement des valeurs dans le texte d'une instruction et réécriture avec les coupures de
// lignes de l'entrée. Positions comptées à partir de 0 dans le texte lu.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "DossierTemporaire.h"
#include "InstructionTest.h"
#include "analyse/FichierEcriture.h"
#include "analyse/LectureInstruction.h"
#include "insertions/RemplacementValeur.h"

namespace morvelle {
namespace {

using test::AvecCrLf;
using test::DossierTemporaire;

using test::Assembler;

struct Remplacement {
  std::size_t debut;
  std::size_t longueur;
  std::string nouvelleValeur;
};

// Ce que EcrireInstruction met dans le fichier de sortie.
std::string Ecrire(Reecriture& reecriture) {
  DossierTemporaire dossier;
  FichierEcriture fSortie(dossier.Chemin("sortie.sql"));
  fSortie.Ouvrir();
  reecriture.EcrireInstruction(fSortie);
  fSortie.Valider();
  return DossierTemporaire::Lire(dossier.Chemin("sortie.sql"));
}

struct CasReecriture {
  const char* nom;
  std::vector<std::string> lignes;
  std::vector<Remplacement> remplacements;
  std::vector<std::string> lignesEcrites;
};

// Nom du cas dans les messages d'échec, au lieu de ses octets.
void PrintTo(const CasReecriture& cas, std::ostream* os) { *os << cas.nom; }

class Reecrire : public testing::TestWithParam<CasReecriture> {};

TEST_P(Reecrire, RemplaceEtGardeLesCoupures) {
  const CasReecriture& c = GetParam();
  const Instruction instruction = Assembler(c.lignes);
  Reecriture reecriture;
  reecriture.Commencer(instruction);
  for (const Remplacement& r : c.remplacements) reecriture.RemplacerValeur(r.debut, r.longueur, r.nouvelleValeur);

  const Instruction attendue = Assembler(c.lignesEcrites);
  EXPECT_EQ(reecriture.Texte(), attendue.instr);
  EXPECT_EQ(reecriture.FinLigne(), attendue.finLigne);
  EXPECT_EQ(Ecrire(reecriture), AvecCrLf(c.lignesEcrites));
}

// Deux lignes de 36 et 14 caractères ; une valeur de 12 caractères sur chacune, remplacée par
// un texte plus court de 2.
const std::string ligne1 = "INSERT INTO T VALUES ('2004-01-31', ";
const std::string ligne2 = " '2004-02-15')";

INSTANTIATE_TEST_SUITE_P(
    Reecriture, Reecrire,
    testing::Values(
        CasReecriture{"exemple_premier_remplacement",
                      {ligne1, ligne2},
                      {{22, 12, "'2004-3-1'"}},
                      {"INSERT INTO T VALUES ('2004-3-1', ", ligne2}},
        CasReecriture{"exemple_deux_remplacements",
                      {ligne1, ligne2},
                      {{22, 12, "'2004-3-1'"}, {37, 12, "'2004-4-1'"}},
                      {"INSERT INTO T VALUES ('2004-3-1', ", " '2004-4-1')"}},
        CasReecriture{"sans_remplacement", {ligne1, "", ligne2}, {}, {ligne1, "", ligne2}},
        CasReecriture{"valeur_remplacee_par_elle_meme", {ligne1, ligne2}, {{22, 12, "'2004-01-31'"}}, {ligne1, ligne2}},
        CasReecriture{"valeur_qui_grandit",
                      {"INSERT INTO T VALUES ('4-1-31',", " 2)"},
                      {{22, 8, "'2004-01-31'"}},
                      {"INSERT INTO T VALUES ('2004-01-31',", " 2)"}},
        CasReecriture{"plusieurs_valeurs_sur_une_ligne",
                      {"INSERT INTO T VALUES ('a', 'bb', 'c')", "x"},
                      {{22, 3, "'aaa'"}, {27, 4, "'b'"}, {33, 3, "'cc'"}},
                      {"INSERT INTO T VALUES ('aaa', 'b', 'cc')", "x"}},
        CasReecriture{"valeur_sur_une_ligne_de_suite",
                      {"INSERT INTO T VALUES (1,", "'2004-01-31')"},
                      {{24, 12, "'2004-2-1'"}},
                      {"INSERT INTO T VALUES (1,", "'2004-2-1')"}},
        // La valeur commence au premier octet de la ligne 2 : la ligne 1 ne prend rien d'elle.
        CasReecriture{"valeur_en_tete_de_ligne_apres_un_changement",
                      {"INSERT INTO T VALUES ('x',", "'2004-01-31')"},
                      {{22, 3, "'xxxx'"}, {26, 12, "'2004-2-1'"}},
                      {"INSERT INTO T VALUES ('xxxx',", "'2004-2-1')"}},
        // La ligne finit juste après la valeur : elle garde toute la nouvelle valeur.
        CasReecriture{"valeur_en_fin_de_ligne_qui_grandit",
                      {"INSERT INTO T VALUES ('4-1-1'", ", 2)"},
                      {{22, 7, "'2004-01-01'"}},
                      {"INSERT INTO T VALUES ('2004-01-01'", ", 2)"}},
        CasReecriture{"valeur_jusqu_a_la_fin_du_texte",
                      {"INSERT INTO T VALUES ('2004-01-31'"},
                      {{22, 12, "'2004-2-1'"}},
                      {"INSERT INTO T VALUES ('2004-2-1'"}},
        CasReecriture{"ligne_vide_dans_l_instruction",
                      {"INSERT INTO T VALUES ('4-1-1',", "", "'2004-01-31')", ""},
                      {{22, 7, "'2004-01-01'"}, {30, 12, "'2004-2-1'"}},
                      {"INSERT INTO T VALUES ('2004-01-01',", "", "'2004-2-1')", ""}},
        // Une coupure tombée dans la valeur bouge de la différence, comme celles qui suivent.
        CasReecriture{"coupure_dans_une_valeur_qui_retrecit",
                      {"INSERT INTO T VALUES ('2004-", "01-31')"},
                      {{22, 12, "'2004-2-1'"}},
                      {"INSERT INTO T VALUES ('200", "4-2-1')"}},
        CasReecriture{"coupure_dans_une_valeur_qui_grandit",
                      {"INSERT INTO T VALUES ('04-", "1-31')"},
                      {{22, 9, "'2004-01-31'"}},
                      {"INSERT INTO T VALUES ('2004-0", "1-31')"}}),
    [](const auto& info) { return std::string(info.param.nom); });

// Une valeur à cheval sur deux coupures, remplacée par des textes de toutes longueurs : aucun
// octet n'est écrit deux fois ni perdu, les lignes hors de la valeur ne bougent pas, et ce qui
// suit la valeur reste sur sa ligne.
TEST(Reecriture, ValeurAChevalSurDesCoupuresNiDoubleNiPerte) {
  const std::vector<std::string> lignes = {"INSERT INTO T", " VALUES (1, '20", "04-0", "1-31', 'x',", "2)"};
  const Instruction instruction = Assembler(lignes);
  const std::size_t debut = instruction.instr.find("'20");
  const std::size_t longueur = 12;
  ASSERT_EQ(instruction.instr.substr(debut, longueur), "'2004-01-31'");
  for (std::size_t n = 0; n <= 20; ++n) {
    const std::string nouvelle(n, '#');
    Reecriture reecriture;
    reecriture.Commencer(instruction);
    reecriture.RemplacerValeur(debut, longueur, nouvelle);
    std::string attendu = instruction.instr;
    attendu.replace(debut, longueur, nouvelle);
    ASSERT_EQ(reecriture.Texte(), attendu) << n;

    const std::string ecrit = Ecrire(reecriture);
    std::vector<std::string> sorties;
    for (std::size_t p = 0; p < ecrit.size();) {
      std::size_t fin = ecrit.find("\r\n", p);
      ASSERT_NE(fin, std::string::npos);
      sorties.push_back(ecrit.substr(p, fin - p));
      p = fin + 2;
    }
    ASSERT_EQ(sorties.size(), lignes.size()) << n;
    std::string joint;
    for (const std::string& s : sorties) joint += s;
    EXPECT_EQ(joint, attendu) << n;
    EXPECT_EQ(sorties[0], lignes[0]) << n;
    EXPECT_EQ(sorties[4], lignes[4]) << n;
    EXPECT_TRUE(sorties[1].starts_with(" VALUES (1, ")) << n << " : " << sorties[1];
    EXPECT_TRUE(sorties[3].ends_with(", 'x',")) << n << " : " << sorties[3];
  }
}

// Une seule Reecriture sert à tout un parcours.
TEST(Reecriture, RienNeResteDeLInstructionPrecedente) {
  const Instruction premiere = Assembler({"INSERT INTO T VALUES ('4-1-1',", "1)"});
  const Instruction seconde = Assembler({"INSERT INTO T VALUES (2,", "'2004-01-31')"});
  Reecriture reecriture;
  reecriture.Commencer(premiere);
  reecriture.RemplacerValeur(22, 7, "'2004-01-01'");
  EXPECT_EQ(Ecrire(reecriture), AvecCrLf({"INSERT INTO T VALUES ('2004-01-01',", "1)"}));

  reecriture.Commencer(seconde);
  EXPECT_EQ(Ecrire(reecriture), AvecCrLf({"INSERT INTO T VALUES (2,", "'2004-01-31')"}));

  reecriture.Commencer(seconde);
  reecriture.RemplacerValeur(24, 12, "'2004-2-1'");
  EXPECT_EQ(Ecrire(reecriture), AvecCrLf({"INSERT INTO T VALUES (2,", "'2004-2-1')"}));
}

}  // namespace
}  // namespace morvelle
