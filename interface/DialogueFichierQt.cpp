#include "interface/DialogueFichierQt.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

#include "interface/DialogueFichiersElargi.h"
#include "interface/ModeleFichiersLocale.h"

namespace morvelle {

DialogueFichierQt::DialogueFichierQt(QWidget* parent, Mode mode, QList<Filtre> filtres, QString suffixeDefaut)
    : parent_(parent), mode_(mode), filtres_(std::move(filtres)), suffixeDefaut_(std::move(suffixeDefaut)) {
  if (!filtres_.isEmpty()) filtre_ = filtres_.first().libelle;
}

void DialogueFichierQt::FixerNomFichier(const QString& nom) {
  nom_ = nom.isEmpty() ? QString() : QFileInfo(nom).absoluteFilePath();
}

// Le libellé peut contenir ses propres parenthèses (« (*.txt, *.sql) ») que Qt lirait comme des
// motifs : les vrais motifs suivent entre parenthèses et restent cachés.
QString DialogueFichierQt::FiltreQt(const Filtre& filtre) const {
  return filtre.libelle + QStringLiteral(" (") + filtre.motifs + QLatin1Char(')');
}

// Takes the extension from a filter with exactly one plain pattern: « *.sql.gz » gives « sql.gz ».
// With « *.txt *.sql », « * » or « *.sq? » the loop stops and the default suffix is used.
QString DialogueFichierQt::SuffixePour(const QString& filtreQt) const {
  for (const Filtre& filtre : filtres_) {
    if (filtreQt != FiltreQt(filtre) && filtreQt != filtre.libelle) continue;
    const QStringList motifs = filtre.motifs.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (motifs.size() != 1 || !motifs.first().startsWith(QLatin1String("*."))) break;
    const QString extension = motifs.first().mid(2);
    if (extension.isEmpty() || extension.contains(QLatin1Char('*')) || extension.contains(QLatin1Char('?'))) break;
    return extension;
  }
  return suffixeDefaut_;
}

std::unique_ptr<QFileDialog> DialogueFichierQt::Construire() const {
  std::unique_ptr<QFileDialog> dialogue = std::make_unique<DialogueFichiersElargi>(parent_.data(), titre_);
  dialogue->setOption(QFileDialog::DontUseNativeDialog);
  dialogue->setProxyModel(new ModeleFichiersLocale(dialogue.get()));
  dialogue->setOption(QFileDialog::HideNameFilterDetails);
  dialogue->setOption(QFileDialog::DontConfirmOverwrite);
  // Un dossier se choisit parmi ceux qui existent ; le dialogue en crée un au besoin.
  dialogue->setFileMode(choixDossier_ ? QFileDialog::Directory : QFileDialog::AnyFile);
  if (choixDossier_) dialogue->setOption(QFileDialog::ShowDirsOnly);
  dialogue->setAcceptMode(mode_ == Mode::ouverture ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);

  QStringList filtresQt;
  QString filtreChoisi;
  for (const Filtre& filtre : filtres_) {
    filtresQt << FiltreQt(filtre);
    if (filtre.libelle == filtre_) filtreChoisi = filtresQt.last();
  }
  dialogue->setNameFilters(filtresQt);
  if (!filtreChoisi.isEmpty()) dialogue->selectNameFilter(filtreChoisi);
  if (!suffixeDefaut_.isEmpty() && !choixDossier_) {
    dialogue->setDefaultSuffix(SuffixePour(dialogue->selectedNameFilter()));
    QFileDialog* qt = dialogue.get();
    QObject::connect(qt, &QFileDialog::filterSelected, qt,
                     [this, qt](const QString& filtre) { qt->setDefaultSuffix(SuffixePour(filtre)); });
  }
  if (!nom_.isEmpty())
    dialogue->selectFile(nom_);
  else if (!dossier_.isEmpty())
    dialogue->setDirectory(dossier_);

  if (auto* zoneNom = dialogue->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) zoneNom->setFocus();
  return dialogue;
}

void DialogueFichierQt::Retenir(const QFileDialog& dialogue) {
  const QStringList noms = dialogue.selectedFiles();
  // With no selection, the previous name and filter both stay.
  if (noms.isEmpty()) return;
  // Un nom tapé avec un sous-dossier (« exemples/commandes.sql ») revient relatif au dossier
  // montré : gardé tel quel, il serait lu depuis le dossier courant du programme et rouvrirait le
  // dialogue sur un nom faux.
  nom_ = QDir::cleanPath(dialogue.directory().absoluteFilePath(noms.first()));
  // An unknown filter string matches nothing and leaves the kept label as it was.
  const QString choisi = dialogue.selectedNameFilter();
  for (const Filtre& filtre : filtres_)
    if (choisi == filtre.libelle || choisi == FiltreQt(filtre)) filtre_ = filtre.libelle;
}

bool DialogueFichierQt::Executer() {
  std::unique_ptr<QFileDialog> dialogue = Construire();
  if (dialogue->exec() != QDialog::Accepted) return false;
  Retenir(*dialogue);
  return true;
}

}  // namespace morvelle
