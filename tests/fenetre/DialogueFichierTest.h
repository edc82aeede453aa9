// Doublure de dialogue de fichier : joue les réponses préparées par le test, dans l'ordre, et
// retient les titres montrés.
#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>

#include "interface/DialogueFichier.h"

namespace morvelle::test {

class DialogueFichierTest : public DialogueFichier {
 public:
  // Un nom accepte, nullopt abandonne.
  void Repondre(std::optional<QString> reponse) { reponses_.push_back(std::move(reponse)); }
  void Accepter(const QString& nom) { Repondre(nom); }
  void Abandonner() { Repondre(std::nullopt); }

  void FixerTitre(const QString& titre) override { titre_ = titre; }
  bool Executer() override {
    titres.append(titre_);
    if (pendantDialogue) pendantDialogue();
    if (reponses_.empty()) {
      // Un dialogue que le test n'attendait pas : abandonné, et relevé.
      ++nbInattendus;
      return false;
    }
    std::optional<QString> reponse = std::move(reponses_.front());
    reponses_.pop_front();
    if (!reponse) return false;
    nom_ = *reponse;
    return true;
  }
  QString nomFichier() const override { return nom_; }
  void FixerNomFichier(const QString& nom) override { nom_ = nom; }
  void FixerDossier(const QString& nom) override { dossier = nom; }
  QString filtre() const override { return {}; }
  void ChoisirDossier(bool dossier) override { choixDossier = dossier; }

  std::size_t nbReponsesRestantes() const { return reponses_.size(); }

  QStringList titres;
  QString dossier;  // où le dialogue s'ouvrirait sans nom gardé
  // Appelé à chaque dialogue, pendant qu'il est « ouvert » : l'état de la fenêtre à ce moment.
  std::function<void()> pendantDialogue;
  int nbInattendus = 0;
  bool choixDossier = false;

 private:
  std::deque<std::optional<QString>> reponses_;
  QString titre_;
  QString nom_;
};

}  // namespace morvelle::test
