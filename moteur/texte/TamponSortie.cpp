/*
 * Builds the output by copying runs of the input window up to the cursor copie_, with CR LF and
 * replaced values spliced in. While a value is held, line ends and dropped CRs from its start on
 * wait in a queue, and run in order once it is replaced or released. AvantRemplissage must come
 * before each window refill, because copies read straight from that window.
 */
#include "moteur/texte/TamponSortie.h"

#include <cstring>

#include "moteur/texte/PuitsOctets.h"
#include "moteur/texte/TamponLecture.h"

namespace morvelle {

namespace {
constexpr std::size_t tailleTampon = 1 << 20;
}  // namespace

TamponSortie::TamponSortie(PuitsOctets& puits, const TamponLecture& entree) : entree_(entree), ecriture_(puits) {
  tampon_.resize(tailleTampon);
}

void TamponSortie::Vider() {
  if (taille_ == 0) return;
  ecriture_.Confier(tampon_, taille_);
  taille_ = 0;
}

void TamponSortie::Ajouter(const char* octets, std::size_t n) {
  // Tout passe par les tampons : c'est le second fil qui écrit.
  while (n > tampon_.size() - taille_) {
    const std::size_t part = tampon_.size() - taille_;
    std::memcpy(tampon_.data() + taille_, octets, part);
    taille_ += part;
    octets += part;
    n -= part;
    Vider();
  }
  // When n equals the free space the loop is skipped and the buffer ends full; the next non-empty
  // call copies a part of 0 and empties it first.
  std::memcpy(tampon_.data() + taille_, octets, n);
  taille_ += n;
}

void TamponSortie::Copier(std::uint64_t jusqua) {
  if (arrete_ || jusqua <= copie_) return;
  Ajouter(entree_.Adresse(copie_), static_cast<std::size_t>(jusqua - copie_));
  copie_ = jusqua;
}

void TamponSortie::Executer(std::uint64_t pos, bool finLigne, bool crAvant) {
  if (arrete_) return;
  if (finLigne) {
    // With a CR at 9 and its LF at 10, the copy stops at 9 and the cursor moves to 11. Testing pos
    // > copie_ also keeps pos - 1 from wrapping at position 0.
    Copier(crAvant && pos > copie_ ? pos - 1 : pos);
    Ajouter("\r\n", 2);
  } else {
    Copier(pos);
  }
  if (copie_ < pos + 1) copie_ = pos + 1;
}

void TamponSortie::Attendre(std::uint64_t pos, bool finLigne, bool crAvant) {
  if (!enAttente_.empty()) {
    Action& a = enAttente_.back();
    // LFs at 5, 6 and 7 with equal flags merge into one entry, pos 5 and nb 3.
    if (a.finLigne == finLigne && a.crAvant == crAvant && a.pos + a.nb == pos) {
      ++a.nb;
      return;
    }
  }
  enAttente_.push_back({pos, 1, finLigne, crAvant});
}

void TamponSortie::ExecuterAvant(std::uint64_t pos) {
  // Une suite d'actions est faite d'un bloc : ses octets sont des fins de ligne ou des
  // CR, jamais le début d'une valeur.
  std::size_t k = 0;
  for (; k < enAttente_.size() && enAttente_[k].pos < pos; ++k)
    for (std::uint64_t i = 0; i < enAttente_[k].nb; ++i)
      Executer(enAttente_[k].pos + i, enAttente_[k].finLigne, enAttente_[k].crAvant);
  enAttente_.erase(enAttente_.begin(), enAttente_.begin() + static_cast<std::ptrdiff_t>(k));
}

void TamponSortie::FinLigne(std::uint64_t posLF, bool crAvant) {
  if (posLF >= retenue_) {
    Attendre(posLF, true, crAvant);
    return;
  }
  Executer(posLF, true, crAvant);
}

void TamponSortie::Ecarter(std::uint64_t pos) {
  if (pos >= retenue_) {
    Attendre(pos, false, false);
    return;
  }
  Executer(pos, false, false);
}

void TamponSortie::Remplacer(std::uint64_t debut, std::uint64_t fin, std::string_view texte) {
  if (arrete_) return;
  // Les CR écartés entre l'épingle et la valeur passent d'abord.
  if (!enAttente_.empty()) ExecuterAvant(debut);
  Copier(debut);
  Ajouter(texte.data(), texte.size());
  copie_ = fin;
}

void TamponSortie::Relacher() {
  retenue_ = aucune;
  ExecuterAvant(aucune);
}

void TamponSortie::RetenirDepuis(std::uint64_t depuis) {
  if (retenue_ == aucune) return;
  ExecuterAvant(depuis);
  retenue_ = depuis;
}

void TamponSortie::Arreter(std::uint64_t pos) {
  // Must precede arrete_ = true: once that is set, queued actions and copies do nothing.
  Relacher();
  Copier(pos);
  arrete_ = true;
}

void TamponSortie::AvantRemplissage(std::uint64_t garder) {
  // Bytes from the held value on stay uncopied, since Remplacer may still change them.
  if (retenue_ < garder) garder = retenue_;
  Copier(garder);
}

void TamponSortie::Terminer(bool finDerniereLigne) {
  Relacher();
  Copier(entree_.fin());
  if (finDerniereLigne && !arrete_) Ajouter("\r\n", 2);
  Vider();
  ecriture_.Attendre();
}

}  // namespace morvelle
