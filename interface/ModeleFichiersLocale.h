// Colonnes du dialogue de fichiers dans la langue du programme : QFileSystemModel écrit tailles et
// dates selon la langue du poste, qui peut être C (« 4.88 KiB », « 23 Dec 2026 ») quand le
// programme parle français, et Qt 6.4 cherche la traduction de « Folder » sous un contexte que sa
// traduction française n'a pas encore.
#pragma once

#include <QIdentityProxyModel>

namespace morvelle {

class ModeleFichiersLocale : public QIdentityProxyModel {
  Q_OBJECT

 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  // Colonnes de QFileSystemModel.
  enum Colonne { colonneNom = 0, colonneTaille = 1, colonneType = 2, colonneDate = 3 };
};

}  // namespace morvelle
