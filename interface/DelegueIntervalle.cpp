/*
 * Paints a list entry in two colours when its model data gives a split position, and leaves other
 * entries to the base class. The style first draws the item without text, then the halves are
 * written by hand in the rectangle it reserves for text. The measured width decides whether both
 * halves appear or only the second.
 */
#include "interface/DelegueIntervalle.h"

#include <QApplication>
#include <QPainter>

namespace morvelle {

void DelegueIntervalle::paint(QPainter* peintre, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QVariant debutApres = index.data(roleDebutApres);
  if (!debutApres.isValid()) {
    QStyledItemDelegate::paint(peintre, option, index);
    return;
  }
  QStyleOptionViewItem opt(option);
  initStyleOption(&opt, index);
  const QString texte = opt.text;
  // Emptied after the copy above, so the style draws background and selection without writing the
  // text under ours.
  opt.text.clear();
  const QWidget* widget = opt.widget;
  QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &opt, peintre, widget);

  // La même marge que le texte d'une entrée ordinaire.
  const int marge = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
  QRect zone = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget).adjusted(marge, 0, -marge, 0);
  const QString avant = texte.left(debutApres.toInt());
  QString apres = texte.mid(debutApres.toInt());
  const QFontMetrics mesure(opt.font);
  const bool entiere = mesure.horizontalAdvance(texte) <= zone.width();
  // A 300-pixel text in a 200-pixel zone loses its first half: the second starts at the left edge,
  // without leading blanks, and is elided if still too wide.
  if (!entiere) apres = mesure.elidedText(apres.trimmed(), Qt::ElideRight, zone.width());

  peintre->save();
  peintre->setFont(opt.font);
  const QPalette::ColorGroup groupe = (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
  if (entiere) {
    peintre->setPen(opt.palette.color(groupe, QPalette::Text));
    peintre->drawText(zone, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, avant);
    zone.setLeft(zone.left() + mesure.horizontalAdvance(avant));
  }
  peintre->setPen(opt.palette.color(groupe, QPalette::Highlight));
  peintre->drawText(zone, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, apres);
  peintre->restore();
}

}  // namespace morvelle
