#include "interface/DialogueFichierQt.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QSplitter>
#include <QStyle>
#include <QTreeView>
#include <algorithm>

#include "interface/ModeleFichiersLocale.h"

namespace morvelle {

namespace {

// Largeur d'un texte dans une entrée de vue, marges de la vue comprises.
int LargeurEntree(const QAbstractItemView& vue, const QString& texte) {
  const int marge = vue.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &vue) + 1;
  return vue.fontMetrics().horizontalAdvance(texte) + 2 * marge;
}

// Assez large pour qu'aucun titre de colonne, aucune date ni aucun lieu de la colonne de gauche
// ne soit abrégé ; jamais plus étroit que ce que l'utilisateur a laissé la dernière fois.
void Elargir(QFileDialog& dialogue) {
  auto* vue = dialogue.findChild<QTreeView*>(QStringLiteral("treeView"));
  auto* lieux = dialogue.findChild<QListView*>(QStringLiteral("sidebar"));
  auto* separation = dialogue.findChild<QSplitter*>(QStringLiteral("splitter"));
  if (vue == nullptr || lieux == nullptr || separation == nullptr) return;

  const QLocale langue;
  // Les plus larges des valeurs courantes de chaque colonne.
  const QStringList exemples[] = {
      {},
      {langue.formattedDataSize(1023 * 1024 + 1023), langue.formattedDataSize(999 * 1024 * 1024)},
      {QCoreApplication::translate("QFileDialog", "Folder")},
      {langue.toString(QDateTime(QDate(2000, 12, 28), QTime(23, 58)), QLocale::ShortFormat)},
  };
  constexpr int largeurNom = 250;
  QHeaderView* entete = vue->header();
  int largeurColonnes = 0;
  for (int colonne = 0; colonne < entete->count(); ++colonne) {
    int largeur = std::max({entete->sectionSize(colonne), entete->sectionSizeHint(colonne),
                            colonne == ModeleFichiersLocale::colonneNom ? largeurNom : 0});
    if (colonne < static_cast<int>(std::size(exemples)))
      for (const QString& exemple : exemples[colonne]) largeur = std::max(largeur, LargeurEntree(*vue, exemple));
    entete->resizeSection(colonne, largeur);
    largeurColonnes += largeur;
  }
  const int barre = vue->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, vue);
  const int largeurVue = largeurColonnes + 2 * vue->frameWidth() + barre;
  const int largeurLieux = lieux->sizeHintForColumn(0) + 2 * lieux->frameWidth() + barre;

  // La taille que la disposition du dialogue demande avec ces deux largeurs, puis les largeurs
  // rendues libres : l'utilisateur peut encore réduire le dialogue.
  vue->setMinimumWidth(largeurVue);
  lieux->setMinimumWidth(largeurLieux);
  const QSize taille = dialogue.minimumSizeHint().expandedTo(dialogue.sizeHint());
  vue->setMinimumWidth(0);
  lieux->setMinimumWidth(0);
  dialogue.resize(taille.expandedTo(dialogue.size()));
  separation->setSizes({largeurLieux, largeurVue});
}

}  // namespace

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

std::unique_ptr<QFileDialog> DialogueFichierQt::Construire() const {
  auto dialogue = std::make_unique<QFileDialog>(parent_.data(), titre_);
  dialogue->setOption(QFileDialog::DontUseNativeDialog);
  dialogue->setProxyModel(new ModeleFichiersLocale(dialogue.get()));
  dialogue->setOption(QFileDialog::HideNameFilterDetails);
  dialogue->setOption(QFileDialog::DontConfirmOverwrite);
  dialogue->setFileMode(QFileDialog::AnyFile);
  dialogue->setAcceptMode(mode_ == Mode::ouverture ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  if (!suffixeDefaut_.isEmpty()) dialogue->setDefaultSuffix(suffixeDefaut_);

  QStringList filtresQt;
  QString filtreChoisi;
  for (const Filtre& filtre : filtres_) {
    filtresQt << FiltreQt(filtre);
    if (filtre.libelle == filtre_) filtreChoisi = filtresQt.last();
  }
  dialogue->setNameFilters(filtresQt);
  if (!filtreChoisi.isEmpty()) dialogue->selectNameFilter(filtreChoisi);
  if (!nom_.isEmpty()) dialogue->selectFile(nom_);
  Elargir(*dialogue);

  if (auto* zoneNom = dialogue->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) zoneNom->setFocus();
  return dialogue;
}

void DialogueFichierQt::Retenir(const QFileDialog& dialogue) {
  const QStringList noms = dialogue.selectedFiles();
  if (noms.isEmpty()) return;
  // Un nom tapé avec un sous-dossier (« exemples/commandes.sql ») revient relatif au dossier
  // montré : gardé tel quel, il serait lu depuis le dossier courant du programme et rouvrirait le
  // dialogue sur un nom faux.
  nom_ = QDir::cleanPath(dialogue.directory().absoluteFilePath(noms.first()));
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
