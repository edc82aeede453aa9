/*
 * Builds the edited copy of one instruction: source text between replacements is copied in order,
 * and the line-end marks shift with it. After Commencer, replacements must come left to right
 * without overlap, and the instruction must outlive the rewriting because only its address is
 * kept. Asking for the text or the marks completes the copy; an unmodified instruction is served
 * straight from the source.
 */
#include "insertions/RemplacementValeur.h"

#include <algorithm>

#include "analyse/FichierEcriture.h"
#include "analyse/LectureInstruction.h"

namespace morvelle {

void Reecriture::Commencer(const Instruction& instruction) {
  source_ = &instruction;
  modifiee_ = false;
  terminee_ = false;
  instr_.clear();
  finLigne_.clear();
  copie_ = 0;
  ligneSuivante_ = 0;
  decalage_ = 0;
}

void Reecriture::RemplacerValeur(std::size_t debut, std::size_t longueur, std::string_view nouvelleValeur) {
  const std::string& src = source_->instr;
  const std::vector<std::size_t>& marques = source_->finLigne;
  modifiee_ = true;
  // Les lignes finies avant la valeur gardent leur place, au décalage près.
  while (ligneSuivante_ < marques.size() && marques[ligneSuivante_] <= debut)
    finLigne_.push_back(marques[ligneSuivante_++] + decalage_);
  // copie_ is the first source byte not yet copied; a debut before it would make this length wrap
  // around.
  instr_.append(src, copie_, debut - copie_);
  const std::size_t debutNouveau = instr_.size();
  instr_.append(nouvelleValeur);
  const long long d = static_cast<long long>(nouvelleValeur.size()) - static_cast<long long>(longueur);
  // Une coupure de ligne tombée dans la valeur suit la valeur, bornée à elle : aucun octet n'est
  // écrit deux fois ni perdu.
  while (ligneSuivante_ < marques.size() && marques[ligneSuivante_] < debut + longueur) {
    long long m = static_cast<long long>(marques[ligneSuivante_++]) + decalage_ + d;
    // For a value at 10 shrinking from 8 bytes to 5, a mark at 11 becomes 8 and is raised to 10.
    m = std::clamp<long long>(m, debutNouveau, instr_.size());
    finLigne_.push_back(static_cast<std::size_t>(m));
  }
  decalage_ += d;
  copie_ = debut + longueur;
}

void Reecriture::Terminer() {
  // The tail is appended only once, so Texte and FinLigne can be called repeatedly and in either
  // order.
  if (terminee_ || !modifiee_) return;
  const std::string& src = source_->instr;
  const std::vector<std::size_t>& marques = source_->finLigne;
  instr_.append(src, copie_, src.size() - copie_);
  while (ligneSuivante_ < marques.size()) finLigne_.push_back(marques[ligneSuivante_++] + decalage_);
  copie_ = src.size();
  terminee_ = true;
}

const std::string& Reecriture::Texte() {
  Terminer();
  return modifiee_ ? instr_ : source_->instr;
}

const std::vector<std::size_t>& Reecriture::FinLigne() {
  Terminer();
  return modifiee_ ? finLigne_ : source_->finLigne;
}

void Reecriture::EcrireInstruction(FichierEcriture& fSortie) {
  const std::string& texte = Texte();
  const std::vector<std::size_t>& marques = FinLigne();
  std::size_t debutLigne = 0;
  for (std::size_t m : marques) {
    std::size_t fin = std::max(m, debutLigne);
    fSortie.EcrireLigne(std::string_view(texte).substr(debutLigne, fin - debutLigne));
    debutLigne = fin;
  }
}

}  // namespace morvelle
