/*
 * Builds a report panel once, in its constructor, from the data handed to it: an optional summary,
 * a sortable table of values and an optional closing line, stacked vertically. The table is filled
 * first, then sorted, then measured, since its minimum size derives from the resulting column
 * widths. Copying goes through TexteChoisi, which reads the table at that moment and so follows
 * the current sort and selection.
 */
#include "interface/DetailsRapport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace morvelle {

DetailsRapport::DetailsRapport(const BoiteMessage::Complements& complements, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("detailsRapport"));
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(QMargins());
  if (!complements.resume.isEmpty()) {
    auto* resume = new QLabel(complements.resume.join(QLatin1Char('\n')), this);
    resume->setObjectName(QStringLiteral("resume"));
    // Plain text keeps Qt from reading a name that contains angle brackets as rich text.
    resume->setTextFormat(Qt::PlainText);
    resume->setTextInteractionFlags(Qt::TextSelectableByMouse);
    disposition->addWidget(resume);
  }

  tableau_ = new QTableWidget(static_cast<int>(complements.valeurs.size()), 4, this);
  tableau_->setObjectName(QStringLiteral("tableauValeurs"));
  tableau_->setHorizontalHeaderLabels(
      {QStringLiteral("Ligne"), QStringLiteral("Champ"), QStringLiteral("Valeur"), QStringLiteral("Raison")});
  tableau_->verticalHeader()->hide();
  tableau_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tableau_->setSelectionBehavior(QAbstractItemView::SelectRows);
  tableau_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  tableau_->setWordWrap(false);
  // Des lignes serrées, à la hauteur du texte, pour en voir beaucoup.
  tableau_->verticalHeader()->setDefaultSectionSize(tableau_->fontMetrics().height() + 4);
  for (int k = 0; k < complements.valeurs.size(); ++k) {
    const BoiteMessage::ValeurDetaillee& v = complements.valeurs[k];
    // Le numéro de ligne se trie comme un nombre.
    auto* ligne = new QTableWidgetItem;
    ligne->setData(Qt::DisplayRole, static_cast<qlonglong>(v.ligne));
    tableau_->setItem(k, 0, ligne);
    tableau_->setItem(k, 1, new QTableWidgetItem(v.champ));
    tableau_->setItem(k, 2, new QTableWidgetItem(v.valeur));
    tableau_->setItem(k, 3, new QTableWidgetItem(v.raison));
  }
  // Sorting must stay off while the cells are set: otherwise placing an item in the sorted column
  // could move its row at once, and the remaining cells of that value would land on another row.
  tableau_->setSortingEnabled(true);
  tableau_->sortByColumn(0, Qt::AscendingOrder);
  tableau_->resizeColumnsToContents();
  QHeaderView* titres = tableau_->horizontalHeader();
  titres->setStretchLastSection(true);
  // Une valeur très longue ne pousse pas la raison hors de vue.
  titres->resizeSection(2, std::min(titres->sectionSize(2), 360));

  auto* copier = new QAction(QStringLiteral("Copier"), tableau_);
  copier->setShortcut(QKeySequence::Copy);
  // The shortcut fires only while the table itself has the focus, so Ctrl+C in the selectable
  // summary label still copies that label's text.
  copier->setShortcutContext(Qt::WidgetShortcut);
  connect(copier, &QAction::triggered, this, [this] { QApplication::clipboard()->setText(TexteChoisi()); });
  auto* toutChoisir = new QAction(QString::fromUtf8("Tout sélectionner"), tableau_);
  toutChoisir->setShortcut(QKeySequence::SelectAll);
  toutChoisir->setShortcutContext(Qt::WidgetShortcut);
  connect(toutChoisir, &QAction::triggered, tableau_, &QTableWidget::selectAll);
  // Attaching the actions to the table serves twice: it makes their shortcuts active there, and
  // the ActionsContextMenu policy builds the right-click menu from this same list.
  tableau_->addAction(copier);
  tableau_->addAction(toutChoisir);
  tableau_->setContextMenuPolicy(Qt::ActionsContextMenu);

  // Quinze lignes au moins, titres et cadre compris, et assez large pour les quatre colonnes.
  const int hauteur = titres->sizeHint().height() +
                      nbLignesVisibles * tableau_->verticalHeader()->defaultSectionSize() + 2 * tableau_->frameWidth();
  // The scroll bar's width is counted in advance so that its appearance does not cover part of the
  // last column. Section sizes are read after the resizing above; measured earlier, they would be
  // the default widths.
  int largeur = 2 * tableau_->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  for (int c = 0; c < 4; ++c) largeur += titres->sectionSize(c);
  tableau_->setMinimumSize(std::max(largeur, 440), hauteur);
  disposition->addWidget(tableau_);

  if (!complements.suite.isEmpty()) {
    auto* suite = new QLabel(complements.suite, this);
    suite->setObjectName(QStringLiteral("suite"));
    suite->setTextFormat(Qt::PlainText);
    disposition->addWidget(suite);
  }
}

// Gives an empty string when no row is selected.
QString DetailsRapport::TexteChoisi() const {
  QList<int> rangs;
  for (const QModelIndex& index : tableau_->selectionModel()->selectedRows()) rangs << index.row();
  // The selection model does not promise rows in screen order. Sorting the table moves its items,
  // so row numbers are display positions: rows 5 and 2 picked in that order are copied as 2, then
  // 5.
  std::sort(rangs.begin(), rangs.end());
  QStringList lignes;
  for (int rang : rangs) {
    QStringList cellules;
    // item() returns null for a cell never filled; the constructor sets all four cells of each
    // row, which this dereference relies on.
    for (int c = 0; c < tableau_->columnCount(); ++c) cellules << tableau_->item(rang, c)->text();
    lignes << cellules.join(QLatin1Char('\t'));
  }
  return lignes.join(QLatin1Char('\n'));
}

}  // namespace morvelle
