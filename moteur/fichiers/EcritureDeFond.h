// Écriture sur un second fil : pendant que le parcours remplit un tampon, le précédent part vers
// le disque (ou le compresseur). Une erreur d'écriture ressort au prochain appel.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "moteur/texte/PuitsOctets.h"

namespace morvelle {

class SortieScript;

class EcritureDeFond : public PuitsOctets {
 public:
  explicit EcritureDeFond(SortieScript& sortie) : sortie_(sortie) {}
  ~EcritureDeFond() override;
  EcritureDeFond(const EcritureDeFond&) = delete;
  EcritureDeFond& operator=(const EcritureDeFond&) = delete;

  // Confie `n` octets de `tampon` à l'écriture et rend en échange un tampon libre de même
  // capacité. Lève l'erreur d'une écriture précédente.
  void Confier(std::vector<char>& tampon, std::size_t n) override;
  // Attend que tout soit écrit ; lève l'erreur d'écriture s'il y en a eu une.
  void Attendre() override;

 private:
  void Boucle();

  SortieScript& sortie_;
  std::thread fil_;
  std::mutex verrou_;
  std::condition_variable signal_;
  std::vector<char> enCours_;
  std::size_t nEnCours_ = 0;
  bool occupe_ = false;
  bool fin_ = false;
  std::exception_ptr erreur_;
};

}  // namespace morvelle
