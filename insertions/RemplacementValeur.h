// Remplacement des valeurs dans le texte d'une instruction et réécriture ligne à ligne avec les
// coupures de l'entrée. Le texte est recomposé en un seul passage de gauche à droite : coût
// linéaire quel que soit le nombre de valeurs remplacées.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace morvelle {

struct Instruction;
class FichierEcriture;

class Reecriture {
 public:
  void Commencer(const Instruction& instruction);
  // Remplace les octets [debut, debut + longueur) du texte lu par `nouvelleValeur`. Les appels
  // d'une instruction vont strictement de gauche à droite, sans chevauchement.
  void RemplacerValeur(std::size_t debut, std::size_t longueur, std::string_view nouvelleValeur);
  // Écrit l'instruction en autant de lignes qu'elle en avait à la lecture.
  void EcrireInstruction(FichierEcriture& fSortie);

  // Texte et marques recomposés (pour les tests) ; termine la recomposition.
  const std::string& Texte();
  const std::vector<std::size_t>& FinLigne();

 private:
  void Terminer();

  const Instruction* source_ = nullptr;
  bool modifiee_ = false;
  bool terminee_ = false;
  std::string instr_;
  std::vector<std::size_t> finLigne_;
  std::size_t copie_ = 0;          // prochain octet de la source à recopier
  std::size_t ligneSuivante_ = 0;  // première marque pas encore reportée
  long long decalage_ = 0;         // longueur recomposée moins longueur lue, jusqu'ici
};

}  // namespace morvelle
