#include "interface/ModeleFichiersLocale.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileSystemModel>
#include <QLocale>

namespace morvelle {

QVariant ModeleFichiersLocale::data(const QModelIndex& index, int role) const {
  const auto* source = qobject_cast<const QFileSystemModel*>(sourceModel());
  if (source == nullptr || role != Qt::DisplayRole) return QIdentityProxyModel::data(index, role);
  const QModelIndex entree = mapToSource(index);
  // La langue du programme : celle du poste, ou le français là où le poste n'en a pas.
  const QLocale langue;
  switch (index.column()) {
    case colonneTaille:
      if (source->isDir(entree)) break;
      return langue.formattedDataSize(source->size(entree));
    case colonneDate:
      return langue.toString(source->lastModified(entree), QLocale::ShortFormat);
    case colonneType: {
      // Mêmes textes anglais que QAbstractFileIconProvider, traduits sous l'ancien contexte.
      const QString type = source->data(entree, role).toString();
      if (type == QLatin1String("Folder") || type == QLatin1String("Drive"))
        return QCoreApplication::translate("QFileDialog", type.toLatin1().constData());
      break;
    }
    default:
      break;
  }
  return QIdentityProxyModel::data(index, role);
}

}  // namespace morvelle
