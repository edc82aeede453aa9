/*
 * Reads the creation script in one pass. A line opening with CREATE and holding the word TABLE is
 * assembled into a whole statement and searched for date columns; the others update the quoting
 * rules and the INSERT flag. A dialect setting therefore affects just the definitions that come
 * after it. One forward cursor walks the elements of a statement, and a table enters the catalogue
 * at its first date column. Once the file is closed, the links are built and the window's field
 * list is filled from them.
 */
#include "analyse/AnalyseCreate.h"

#include "analyse/Catalogue.h"
#include "analyse/Citation.h"
#include "analyse/Dialecte.h"
#include "analyse/FichierLecture.h"
#include "analyse/InterfaceFenetre.h"
#include "analyse/LectureInstruction.h"
#include "analyse/Messages.h"
#include "analyse/Texte.h"

namespace morvelle {

namespace {

// Le mot `motMaj` à `pos`, suivi d'un non-identifiant ; rend la position après lui ou npos.
std::size_t LireMot(std::string_view texte, std::size_t pos, std::string_view motMaj) {
  if (!CommencePar(texte.substr(pos), motMaj)) return std::string_view::npos;
  std::size_t apres = pos + motMaj.size();
  // Rejects a longer identifier: a table called IFRAME does not pass for IF.
  if (apres < texte.size() && EstCarIdentifiant(texte[apres])) return std::string_view::npos;
  return apres;
}

}  // namespace

void AnalyserDefinition(std::string_view instr, std::size_t posTable, bool antislash, Catalogue& catalogue) {
  const std::size_t n = instr.size();
  std::size_t curseur = SauterBlancs(instr, posTable + 5);
  // CREATE TABLE IF NOT EXISTS T : le nom est après la clause.
  if (std::size_t apresIf = LireMot(instr, curseur, "IF"); apresIf != std::string_view::npos) {
    // The cursor moves only when all three words follow one another, so a table itself named IF
    // keeps its name.
    std::size_t p = LireMot(instr, SauterBlancs(instr, apresIf), "NOT");
    if (p != std::string_view::npos) p = LireMot(instr, SauterBlancs(instr, p), "EXISTS");
    if (p != std::string_view::npos) curseur = SauterBlancs(instr, p);
  }
  std::size_t debutNom = curseur;
  curseur = FinNom(instr, curseur, '(', antislash);
  std::string_view nomTable = instr.substr(debutNom, curseur - debutNom);

  int rang = 0;
  // Stays at -1 until a date column turns up, so a table without one is not registered.
  int indiceTable = -1;
  while (curseur < n) {
    while (curseur < n && (instr[curseur] == '(' || EstBlanc(instr[curseur]))) ++curseur;
    std::size_t debutItem = curseur;
    curseur = FinNom(instr, curseur, '\0', antislash);
    std::string_view nomItem = instr.substr(debutItem, curseur - debutItem);
    // Counts elements of every type, since values given without a column list follow this order:
    // in T (id INT, d DATE), d gets rank 2.
    ++rang;
    curseur = SauterBlancs(instr, curseur);
    if (!nomItem.empty() && CommencePar(instr.substr(curseur), "DATE")) {
      if (indiceTable < 0) {
        catalogue.EnregistrerTable(nomTable);
        indiceTable = static_cast<int>(catalogue.nbTables()) - 1;
      }
      catalogue.tables[indiceTable].EnregistrerChamp(rang, nomItem);
    }
    // L'élément va jusqu'à la virgule de même niveau, comptée depuis son type : la parenthèse
    // fermante de la liste laisse le compte en déficit et mène au bout du texte.
    long nbOuvr = 0, nbFerm = 0;
    while (curseur < n) {
      char c = instr[curseur];
      if (OuvreCitation(c)) {
        curseur = SauterCitation(instr, curseur, antislash);
        continue;
      }
      if (c == '(')
        ++nbOuvr;
      else if (c == ')')
        ++nbFerm;
      else if (c == ',' && nbOuvr == nbFerm)
        break;
      ++curseur;
    }
    if (curseur < n && instr[curseur] == ',') ++curseur;
  }
}

ResultatCreate AnalyserCreate(FichierLecture& fScript, Catalogue& catalogue, InterfaceFenetre& fenetre) {
  fenetre.AfficherEtat(messages::analyseCreate);
  ResultatCreate resultat;
  fScript.Ouvrir();
  // Emptied after the opening: if Ouvrir throws, the previous catalogue survives.
  catalogue.Vider();
  Dialecte dialecte;
  Instruction instruction;
  try {
    while (!fScript.FinFichier()) {
      std::string_view ligne = fScript.LireLigne();
      fenetre.AvancerLecture(fScript.OctetsLus(), fScript.Taille());
      std::string_view rognee = RognerGauche(ligne);
      std::size_t posTable = std::string_view::npos;
      // The search runs on ligne, not rognee, so that the position still counts the leading
      // blanks.
      if (CommencePar(rognee, "CREATE")) posTable = ChercherMot(ligne, "TABLE");
      if (posTable != std::string_view::npos) {
        LireInstructionCreate(fScript, ligne, dialecte, instruction);
        AnalyserDefinition(instruction.instr, posTable, dialecte.antislashEchappe, catalogue);
        continue;
      }
      dialecte.ObserverLigne(rognee);
      if (!resultat.insertTrouve && ChercherSansCasse(rognee, "INSERT") != std::string_view::npos)
        resultat.insertTrouve = true;
    }
  } catch (...) {
    fScript.Fermer();
    throw;
  }
  fScript.Fermer();

  if (catalogue.nbTables() == 0) {
    fenetre.AfficherEtat(messages::aucunChampDate);
    return resultat;
  }
  fenetre.AfficherEtat(messages::finAnalyseScript);
  // Has to come before the loop, whose bound is the number of links; list entry k stands for
  // lienCh[k].
  catalogue.ConstruireLiens();
  for (std::size_t k = 0; k < catalogue.nbLignesCh(); ++k) fenetre.AjouterChamp(catalogue.EntreeChamp(k));
  return resultat;
}

}  // namespace morvelle
