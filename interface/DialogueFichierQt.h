// Dialogue de fichier sur QFileDialog, avec les dialogues propres à Qt : ils acceptent un nom
// de fichier qui n'existe pas et ne demandent rien de plus que le nom.
#pragma once

#include <QList>
#include <QPointer>
#include <memory>

#include "interface/DialogueFichier.h"

class QFileDialog;
class QWidget;

namespace morvelle {

class DialogueFichierQt : public DialogueFichier {
 public:
  enum class Mode { ouverture, enregistrement };
  struct Filtre {
    QString libelle;  // tel que la liste des types le montre
    QString motifs;   // séparés par des blancs, « * » pour tous les fichiers
  };

  // `suffixeDefaut` (sans point) s'ajoute à un nom saisi sans extension, sauf quand le type
  // choisi n'en montre qu'une : c'est alors la sienne (« sortie » sous le type *.sql.gz donne
  // sortie.sql.gz). Un nom qui a déjà un point reste tel quel.
  DialogueFichierQt(QWidget* parent, Mode mode, QList<Filtre> filtres, QString suffixeDefaut = {});

  void FixerTitre(const QString& titre) override { titre_ = titre; }
  bool Executer() override;
  QString nomFichier() const override { return nom_; }
  // Un nom relatif se lit depuis le dossier courant.
  void FixerNomFichier(const QString& nom) override;
  void FixerDossier(const QString& dossier) override { dossier_ = dossier; }
  QString filtre() const override { return filtre_; }
  void ChoisirDossier(bool dossier) override { choixDossier_ = dossier; }

  // Le dialogue tel qu'Executer le montre : titre, filtres, nom gardé, zone du nom active.
  std::unique_ptr<QFileDialog> Construire() const;
  // Retient le nom et le filtre d'un dialogue accepté.
  void Retenir(const QFileDialog& dialogue);

 private:
  QString FiltreQt(const Filtre& filtre) const;
  QString SuffixePour(const QString& filtreQt) const;

  QPointer<QWidget> parent_;
  Mode mode_;
  QList<Filtre> filtres_;
  QString suffixeDefaut_;
  QString titre_;
  QString nom_;
  QString dossier_;
  QString filtre_;
  bool choixDossier_ = false;
};

}  // namespace morvelle
