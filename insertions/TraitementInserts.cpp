/*
 * Walks a script line by line and hands each INSERT to a single analyser. A null output means
 * analysis: the analyser gets no rewriter, and the date ranges held in the catalogue go to the
 * window at the end. With an output, the fields selected in the window are marked first, lines
 * that don't start an INSERT are copied through, and each INSERT passes through Commencer,
 * AnalyserInsert and EcrireInstruction in that order. One dialect, converter and statement object
 * serve the whole pass.
 */
#include "insertions/TraitementInserts.h"

#include "analyse/Catalogue.h"
#include "analyse/Dialecte.h"
#include "analyse/FichierEcriture.h"
#include "analyse/FichierLecture.h"
#include "analyse/InterfaceFenetre.h"
#include "analyse/LectureInstruction.h"
#include "analyse/Texte.h"
#include "insertions/AnalyseInsert.h"
#include "insertions/Calendrier.h"
#include "insertions/ConversionDate.h"
#include "insertions/RemplacementValeur.h"

namespace morvelle {

namespace {

// Ferme le script et abandonne la sortie quand le parcours s'interrompt sur un échec.
class GardeFichiers {
 public:
  GardeFichiers(FichierLecture& fScript, FichierEcriture* fSortie) : fScript_(fScript), fSortie_(fSortie) {}
  ~GardeFichiers() {
    if (actif_) {
      fScript_.Fermer();
      if (fSortie_ != nullptr) fSortie_->Abandonner();
    }
  }
  void Relacher() { actif_ = false; }

 private:
  FichierLecture& fScript_;
  FichierEcriture* fSortie_;
  bool actif_ = true;
};

void ChoisirChamps(Catalogue& catalogue, const InterfaceFenetre& fenetre) {
  // Marks are cleared first so that a field chosen for an earlier pass doesn't stay chosen.
  for (TableDate& table : catalogue.tables)
    for (ChampDate& champ : table.champs) champ.champChoisi = false;
  // Row k of the window and lienCh[k] are the same field; RemplirIntervalles keeps to this order
  // too.
  for (std::size_t k = 0; k < catalogue.nbLignesCh(); ++k)
    if (fenetre.ChampSelectionne(k)) catalogue.Champ(catalogue.lienCh[k]).champChoisi = true;
}

void RemplirIntervalles(const Catalogue& catalogue, InterfaceFenetre& fenetre) {
  fenetre.ViderIntervalles();
  // A field with no date found still adds an empty entry, otherwise the rows after it would shift.
  for (const LienChamp& lien : catalogue.lienCh) {
    const ChampDate& champ = catalogue.Champ(lien);
    if (champ.dateRelevee)
      fenetre.AjouterIntervalle(Intervalle{VersJourCivil(champ.dateMin), VersJourCivil(champ.dateMax)});
    else
      fenetre.AjouterIntervalle(std::nullopt);
  }
}

}  // namespace

ResultatPasse TraiterInserts(FichierLecture& fScript, FichierEcriture* fSortie, Catalogue& catalogue,
                             InterfaceFenetre& fenetre) {
  const bool enAnalyse = fSortie == nullptr;
  // Armed before either file is opened, so a throw from Ouvrir also goes through the clean-up.
  GardeFichiers garde(fScript, fSortie);
  if (!enAnalyse) {
    ChoisirChamps(catalogue, fenetre);
    fSortie->Ouvrir();
  }
  fScript.Ouvrir();

  ConvertisseurDate convertisseur(fenetre, enAnalyse);
  Reecriture reecriture;
  Dialecte dialecte;
  AnalyseurInsert analyseur(catalogue, convertisseur, enAnalyse ? nullptr : &reecriture, dialecte);
  Instruction instruction;
  long numLigne = 0;

  while (!fScript.FinFichier()) {
    ++numLigne;
    fenetre.AfficherLigne(numLigne);
    std::string_view ligne = fScript.LireLigne();
    fenetre.AvancerLecture(fScript.OctetsLus(), fScript.Taille());
    std::string_view rognee = RognerGauche(ligne);
    if (!CommencePar(rognee, "INSERT")) {
      dialecte.ObserverLigne(rognee);
      if (!enAnalyse) fSortie->EcrireLigne(ligne);
      continue;
    }
    // La position se compte sur la ligne brute, que l'instruction reprend telle quelle.
    const std::size_t posInsert = SauterBlancs(fScript.DerniereLigneBrute(), 0);
    LireInstructionInsert(fScript, dialecte, instruction, numLigne, fenetre);
    if (!enAnalyse) reecriture.Commencer(instruction);
    analyseur.AnalyserInsert(instruction, posInsert);
    if (!enAnalyse) reecriture.EcrireInstruction(*fSortie);
  }
  fScript.Fermer();

  if (enAnalyse)
    RemplirIntervalles(catalogue, fenetre);
  else
    fSortie->Valider();
  // Released only after Valider, so a failure there still abandons the output.
  garde.Relacher();
  return {convertisseur.datesValides, convertisseur.formatPlausible};
}

}  // namespace morvelle
