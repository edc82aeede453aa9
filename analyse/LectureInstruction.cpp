#include "analyse/LectureInstruction.h"

#include "analyse/Citation.h"
#include "analyse/FichierLecture.h"
#include "analyse/InterfaceFenetre.h"
#include "analyse/Texte.h"

namespace morvelle {

namespace {

char DernierNonBlanc(std::string_view ligne) {
  std::string_view r = RognerDroite(ligne);
  return r.empty() ? '\0' : r.back();
}

void Commencer(std::string_view premiereLigne, Instruction& instruction) {
  instruction.instr.assign(premiereLigne);
  instruction.finLigne.clear();
  instruction.finLigne.push_back(instruction.instr.size());
}

// Ajoute la ligne suivante et rend la vue sur elle dans instr.
std::string_view AjouterLigne(FichierLecture& fScript, Instruction& instruction) {
  std::string_view ligne = fScript.LireLigne();
  std::size_t debut = instruction.instr.size();
  instruction.instr.append(ligne);
  instruction.finLigne.push_back(instruction.instr.size());
  return std::string_view(instruction.instr).substr(debut);
}

}  // namespace

void LireInstructionCreate(FichierLecture& fScript, std::string_view premiereLigne, const Dialecte& dialecte,
                           Instruction& instruction) {
  Commencer(premiereLigne, instruction);
  SuiviCitations suivi(dialecte.antislashEchappe);
  std::string_view ligne = instruction.instr;
  suivi.Avancer(instruction.instr, 0);
  for (;;) {
    if (!suivi.DansCitation()) {
      if (suivi.nbOuvr() > 0 && suivi.nbOuvr() == suivi.nbFerm()) return;
      if (DernierNonBlanc(ligne) == ';') return;
    }
    if (fScript.FinFichier()) return;
    std::size_t debut = instruction.instr.size();
    ligne = AjouterLigne(fScript, instruction);
    suivi.Avancer(instruction.instr, debut);
  }
}

void LireInstructionInsert(FichierLecture& fScript, std::string_view premiereLigne, const Dialecte& dialecte,
                           Instruction& instruction, long& numLigne, InterfaceFenetre& fenetre) {
  Commencer(premiereLigne, instruction);
  SuiviCitations suivi(dialecte.antislashEchappe);
  std::string_view ligne = instruction.instr;
  suivi.Avancer(instruction.instr, 0);
  for (;;) {
    if (!suivi.DansCitation()) {
      const char dernier = DernierNonBlanc(ligne);
      if (dernier == ';') return;
      if (suivi.nbOuvr() == suivi.nbFerm() && suivi.ParentheseApresValues() && dernier != ',') return;
    }
    if (fScript.FinFichier()) return;
    std::size_t debut = instruction.instr.size();
    ligne = AjouterLigne(fScript, instruction);
    ++numLigne;
    fenetre.AfficherLigne(numLigne);
    fenetre.AvancerLecture(fScript.OctetsLus(), fScript.Taille());
    suivi.Avancer(instruction.instr, debut);
  }
}

}  // namespace morvelle
