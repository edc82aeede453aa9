// Limite la taille des fichiers du processus le temps d'un test : l'écriture au-delà échoue par
// EFBIG, vrai échec d'écriture en plein parcours, root compris. SIGXFSZ est ignoré pour que le
// processus ne soit pas tué.
#pragma once

#include <signal.h>
#include <sys/resource.h>

namespace morvelle::test {

class LimiteTailleFichier {
 public:
  explicit LimiteTailleFichier(rlim_t octets) {
    getrlimit(RLIMIT_FSIZE, &ancienne_);
    ancienSignal_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limite = ancienne_;
    limite.rlim_cur = octets;
    setrlimit(RLIMIT_FSIZE, &limite);
  }
  ~LimiteTailleFichier() {
    setrlimit(RLIMIT_FSIZE, &ancienne_);
    signal(SIGXFSZ, ancienSignal_);
  }
  LimiteTailleFichier(const LimiteTailleFichier&) = delete;
  LimiteTailleFichier& operator=(const LimiteTailleFichier&) = delete;

 private:
  rlimit ancienne_{};
  void (*ancienSignal_)(int) = nullptr;
};

}  // namespace morvelle::test
