#include "analyse/LectureInstruction.h"

#include <algorithm>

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

void CommencerCreate(std::string_view premiereLigne, Instruction& instruction) {
  instruction.instr.assign(premiereLigne);
  instruction.finLigne.clear();
  instruction.finLigne.push_back(instruction.instr.size());
}

void AjouterLigne(FichierLecture& fScript, Instruction& instruction) {
  instruction.instr.append(fScript.LireLigne());
  instruction.finLigne.push_back(instruction.instr.size());
}

// Parcourt la ligne commencée à `debut` ; un CR isolé hors chaîne disparaît, comme sur toute
// ligne lue, mais dans une chaîne c'est une donnée et il reste.
void AvancerSansCRIsoles(SuiviCitations& suivi, std::string& instr, std::size_t debut) {
  std::size_t cr = instr.find('\r', debut);
  while (cr != std::string::npos) {
    suivi.Avancer(std::string_view(instr).substr(0, cr), debut);
    if (suivi.DansCitation()) {
      suivi.Avancer(std::string_view(instr).substr(0, cr + 1), cr);  // il peut être échappé
      debut = cr + 1;
    } else {
      instr.erase(cr, 1);
      debut = cr;
    }
    cr = instr.find('\r', debut);
  }
  suivi.Avancer(instr, debut);
}

}  // namespace

void LireInstructionCreate(FichierLecture& fScript, std::string_view premiereLigne, const Dialecte& dialecte,
                           Instruction& instruction) {
  CommencerCreate(premiereLigne, instruction);
  SuiviCitations suivi(dialecte.antislashEchappe);
  std::size_t debut = 0;
  for (;;) {
    suivi.CommencerLigne(debut);
    suivi.Avancer(instruction.instr, debut);
    if (!suivi.DansCitation() && !suivi.DansCommentaire()) {
      if (suivi.nbOuvr() > 0 && suivi.nbOuvr() == suivi.nbFerm()) return;
      const std::size_t finUtile = std::min(suivi.DebutCommentaireLigne(), instruction.instr.size());
      if (DernierNonBlanc(std::string_view(instruction.instr).substr(debut, finUtile - debut)) == ';') return;
    }
    if (fScript.FinFichier()) return;
    debut = instruction.instr.size();
    AjouterLigne(fScript, instruction);
  }
}

void LireInstructionInsert(FichierLecture& fScript, const Dialecte& dialecte, Instruction& instruction, long& numLigne,
                           InterfaceFenetre& fenetre) {
  instruction.instr.clear();
  instruction.finLigne.clear();
  SuiviCitations suivi(dialecte.antislashEchappe);
  for (;;) {
    // La ligne brute, pour garder les CR des chaînes ; seul le CR d'un CR LF appartient à la fin
    // de ligne.
    std::string_view brute = fScript.DerniereLigneBrute();
    const bool parLF = fScript.DerniereFinParLF();
    const bool crlf = parLF && !brute.empty() && brute.back() == '\r';
    if (crlf) brute.remove_suffix(1);
    const std::size_t debut = instruction.instr.size();
    instruction.instr.append(brute);
    suivi.CommencerLigne(debut);
    AvancerSansCRIsoles(suivi, instruction.instr, debut);
    const std::size_t finUtile = std::min(suivi.DebutCommentaireLigne(), instruction.instr.size());
    const char dernier = DernierNonBlanc(std::string_view(instruction.instr).substr(debut, finUtile - debut));

    if (suivi.DansCitation() && parLF && !fScript.FinFichier()) {
      // Un saut de ligne dans une chaîne est une donnée : il reste dans le texte, tel qu'il était,
      // et ne fait pas de ligne de sortie. Le dernier du fichier, lui, n'a rien après lui.
      instruction.instr.append(crlf ? "\r\n" : "\n");
    } else {
      instruction.finLigne.push_back(instruction.instr.size());
      if (!suivi.DansCitation() && !suivi.DansCommentaire()) {
        if (dernier == ';') return;
        if (suivi.nbOuvr() == suivi.nbFerm() && suivi.ParentheseApresValues() && dernier != ',') return;
      }
    }
    if (fScript.FinFichier()) return;
    fScript.LireLigne();
    ++numLigne;
    fenetre.AfficherLigne(numLigne);
    fenetre.AvancerLecture(fScript.OctetsLus(), fScript.Taille());
  }
}

}  // namespace morvelle
