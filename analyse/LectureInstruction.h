// Assemblage d'une instruction SQL à partir de ses lignes, jointes sans rien entre elles.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "analyse/Dialecte.h"

namespace morvelle {

class FichierLecture;
class InterfaceFenetre;

struct Instruction {
  std::string instr;
  // finLigne[i] : longueur de instr après ajout de sa ligne i (à partir de 0), donc la fin
  // exclusive de cette ligne dans instr. Chaque marque donne une ligne de sortie.
  std::vector<std::size_t> finLigne;

  std::size_t nbLignes() const { return finLigne.size(); }
  std::string_view Ligne(std::size_t i) const {
    std::size_t debut = i == 0 ? 0 : finLigne[i - 1];
    return std::string_view(instr).substr(debut, finLigne[i] - debut);
  }
};

// Définition de table : s'arrête à la première fin de ligne hors chaîne où les parenthèses
// s'équilibrent (au moins une ouverte) ou dont le dernier octet non blanc est « ; », ou à la fin
// du texte.
void LireInstructionCreate(FichierLecture& fScript, std::string_view premiereLigne, const Dialecte& dialecte,
                           Instruction& instruction);

// Instruction INSERT, à partir de la ligne que fScript vient de lire : s'arrête à la première
// fin de ligne hors chaîne où le dernier octet non blanc est « ; », ou bien où les parenthèses
// s'équilibrent, une « ( » est venue après le mot VALUES et le dernier octet non blanc n'est pas
// « , » ; ou à la fin du texte. Les lignes gardent leurs octets tels que lus ; une fin de ligne
// tombée dans une chaîne reste dans le texte (LF ou CR LF) sans faire de marque. Chaque ligne lue
// en plus avance numLigne et est annoncée à la fenêtre.
void LireInstructionInsert(FichierLecture& fScript, const Dialecte& dialecte, Instruction& instruction, long& numLigne,
                           InterfaceFenetre& fenetre);

}  // namespace morvelle
