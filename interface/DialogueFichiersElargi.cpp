/*
 * Widens Qt's file dialogue when it is first shown, so that columns and places fit. Elargir finds
 * Qt's inner widgets by object name, sizes each visible column from its header and sample texts,
 * then adds the missing width to the dialogue and to the splitter panes. If one of those widgets
 * isn't found, Qt's layout stays.
 */
#include "interface/DialogueFichiersElargi.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHeaderView>
#include <QListView>
#include <QLocale>
#include <QShowEvent>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeView>
#include <algorithm>

#include "interface/ModeleFichiersLocale.h"

namespace morvelle {

namespace {

// Largeur d'un texte dans une entrée de vue, telle que la vue la demande pour l'afficher entier.
int LargeurEntree(const QAbstractItemView& vue, const QString& texte) {
  QStyleOptionViewItem option;
  option.initFrom(&vue);
  // Without HasDisplay the style would leave the text out of the computed size.
  option.features = QStyleOptionViewItem::HasDisplay;
  option.text = texte;
  option.font = vue.font();
  option.fontMetrics = vue.fontMetrics();
  return vue.style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), &vue).width();
}

}  // namespace

void DialogueFichiersElargi::showEvent(QShowEvent* evenement) {
  QFileDialog::showEvent(evenement);
  // Reçu avant que le dialogue n'apparaisse, une fois ses vues disposées.
  if (evenement->spontaneous() || elargi_) return;
  // Set once, so that showing the same dialogue again doesn't undo widths the user has changed.
  elargi_ = true;
  Elargir();
}

void DialogueFichiersElargi::Elargir() {
  auto* vue = findChild<QTreeView*>(QStringLiteral("treeView"));
  auto* lieux = findChild<QListView*>(QStringLiteral("sidebar"));
  auto* separation = findChild<QSplitter*>(QStringLiteral("splitter"));
  if (vue == nullptr || lieux == nullptr || separation == nullptr) return;

  // Samples are indexed by column number. 1023 * 1024 + 1023 is one byte short of 1 MiB, so it
  // still prints in KiB, with four digits before the decimals.
  const QLocale langue;
  // Les plus larges des valeurs courantes de chaque colonne de QFileSystemModel.
  const QStringList exemples[] = {
      {},
      {langue.formattedDataSize(1023 * 1024 + 1023), langue.formattedDataSize(999 * 1024 * 1024)},
      {QCoreApplication::translate("QFileDialog", "Folder")},
      {langue.toString(QDateTime(QDate(2000, 12, 28), QTime(23, 58, 58)), QLocale::ShortFormat)},
  };
  constexpr int largeurNom = 250;
  QHeaderView* entete = vue->header();
  int largeurColonnes = 0;
  for (int colonne = 0; colonne < entete->count(); ++colonne) {
    if (entete->isSectionHidden(colonne)) continue;
    // The current width is one of the candidates, so a column is never narrowed.
    int largeur = std::max({entete->sectionSize(colonne), entete->sectionSizeHint(colonne),
                            colonne == ModeleFichiersLocale::colonneNom ? largeurNom : 0});
    if (colonne < static_cast<int>(std::size(exemples)))
      for (const QString& exemple : exemples[colonne]) largeur = std::max(largeur, LargeurEntree(*vue, exemple));
    entete->resizeSection(colonne, largeur);
    largeurColonnes += largeur;
  }
  const int barre = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, vue);
  // maximumViewportSize ignores scroll bars, hence the added `barre`: columns of 620 with a bar of
  // 15 in a view of 500 lack 135.
  const int manqueVue = std::max(0, largeurColonnes + barre - vue->maximumViewportSize().width());
  const int manqueLieux = std::max(0, lieux->sizeHintForColumn(0) + barre - lieux->maximumViewportSize().width());
  if (manqueVue == 0 && manqueLieux == 0) return;

  // Read before the resize, which makes the splitter share out the space anew; the wanted sizes
  // are put back afterwards.
  QList<int> largeurs = separation->sizes();
  if (largeurs.size() == 2) {
    largeurs[0] += manqueLieux;
    largeurs[1] += manqueVue;
  }
  // Élargi de part et d'autre, il reste centré là où Qt l'a placé.
  const int ajout = manqueLieux + manqueVue;
  setGeometry(QRect(x() - ajout / 2, y(), width() + ajout, height()));
  if (largeurs.size() == 2) separation->setSizes(largeurs);
}

}  // namespace morvelle
