// Le compte rendu de fin de mise à jour : la ligne d'état compte les dates décalées et les champs,
// la boîte en donne le détail par champ et les valeurs gardées avec leur raison, comme
// morvelle-cli les écrit ; les détails s'ouvrent dans un tableau que l'on trie et copie.
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "BancFenetre.h"
#include "interface/DetailsRapport.h"

using morvelle::BoiteMessage;
using morvelle::test::BancFenetre;

namespace {

// T.a : deux dates et du texte ; T.b : une date que deux mois sortent du calendrier et une date
// invalide ; T.c, non choisi, ne compte pas.
const QByteArray script =
    "CREATE TABLE T (a DATE, b DATE, c DATE);\n"
    "INSERT INTO T VALUES ('2004-01-31', '9999-12-15', '2004-01-01');\n"
    "INSERT INTO T VALUES ('hier', '2004-02-30', '2004-01-02');\n"
    "INSERT INTO T VALUES ('2004-03-31', NULL, NULL);\n";

const QString horsCalendrier =
    QString::fromUtf8("1 date sortait du calendrier après le décalage : elle est restée telle quelle.");

}  // namespace

class TestCompteRendu : public QObject {
  Q_OBJECT

 private slots:
  // Mêmes comptes, mêmes lignes que l'outil en ligne de commande sur le même script.
  void commeLaLigneDeCommande() {
    BancFenetre banc;
    QVERIFY(banc.exposee);
    banc.Ecrire(QStringLiteral("t.sql"), script);
    QVERIFY(banc.Jouer({"opd:t.sql", "clic:btSelectCrea", "champ:0", "ctrl:1", "svd:sortie.sql", "clic:btFicSortie",
                        "clic:rdMois", "nombre:2", "clic:btMajDate"}));
    QCOMPARE(banc.Etat(), QString::fromUtf8("Fin du traitement : 2 dates décalées dans 1 champ"));
    QCOMPARE(banc.boites.size(), 1);
    const BoiteMessage::Affichage& boite = banc.boites.first();
    QCOMPARE(boite.texte,
             QString::fromUtf8("Mauvais format de date ou date invalide : des mises à jour n'ont pas été faites"));
    QCOMPARE(boite.informatif, horsCalendrier);
    QCOMPARE(boite.details, QString::fromUtf8("T.a : 2 dates décalées, 1 valeur non convertie\n"
                                              "T.b : 0 date décalée, 2 valeurs non converties\n"
                                              "ligne 2\tT.b\t'9999-12-15'\n"
                                              "ligne 3\tT.a\t'hier'\n"
                                              "ligne 3\tT.b\t'2004-02-30'"));
    // Chaque valeur gardée a sa raison.
    QStringList raisons;
    for (const BoiteMessage::ValeurDetaillee& v : boite.valeurs)
      raisons << QStringLiteral("%1 %2 %3 %4").arg(v.ligne).arg(v.champ, v.valeur, v.raison);
    QCOMPARE(raisons, (QStringList{QString::fromUtf8("2 T.b '9999-12-15' hors du calendrier après décalage"),
                                   QString::fromUtf8("3 T.a 'hier' pas une date"),
                                   QString::fromUtf8("3 T.b '2004-02-30' date invalide")}));

    QProcess cli;
    cli.setWorkingDirectory(banc.dossier.path());
    cli.start(QStringLiteral(MORVELLE_CLI),
              {"--champ", "T.a", "--champ", "T.b", "--decalage", "+2m", "--progres", "-o", "sortie-cli.sql", "t.sql"});
    QVERIFY(cli.waitForFinished(30000));
    QCOMPARE(cli.exitCode(), 3);
    // Après la ligne d'avancement : la ligne d'état, le texte de la boîte, puis ses détails.
    const QStringList lignes = QString::fromUtf8(cli.readAllStandardError()).split(QLatin1Char('\n'));
    QVERIFY2(lignes.size() > 4, qPrintable(lignes.join(QLatin1Char('|'))));
    const QStringList attendu =
        QStringList{banc.Etat(), boite.texte, boite.informatif} + boite.details.split(QLatin1Char('\n'));
    QCOMPARE(lignes.mid(1, lignes.size() - 2), attendu);
    QCOMPARE(BancFenetre::Lire(banc.Chemin(QStringLiteral("sortie-cli.sql"))),
             BancFenetre::Lire(banc.Chemin(QStringLiteral("sortie.sql"))));
  }

  // Le vrai tableau derrière « Montrer les détails... » : quinze lignes au moins à la vue, trié
  // d'un clic sur un titre, copié par Ctrl+C.
  void tableauDesDetails() {
    BoiteMessage::Complements complements;
    complements.resume << QString::fromUtf8("T.a : 0 date décalée, 30 valeurs non converties");
    for (int k = 1; k <= 30; ++k)
      complements.valeurs.append({k + 1, QStringLiteral("T.a"), QStringLiteral("'x%1'").arg(k),
                                  QString::fromUtf8(k % 2 == 0 ? "pas une date" : "date invalide")});
    complements.suite = QString::fromUtf8("\u2026 et 10 autres valeurs non converties");
    complements.details = QStringLiteral("texte");
    QWidget parent;
    auto boite =
        BoiteMessage::Construire(BoiteMessage::Genre::rapport, QStringLiteral("Compte rendu"), &parent, complements);
    QPushButton* montrer = nullptr;
    for (QAbstractButton* bouton : boite->buttons())
      if (boite->buttonRole(bouton) == QMessageBox::ActionRole) montrer = qobject_cast<QPushButton*>(bouton);
    QVERIFY(montrer != nullptr);
    boite->show();
    QVERIFY(QTest::qWaitForWindowExposed(boite.get()));
    auto* tableau = boite->findChild<QTableWidget*>(QStringLiteral("tableauValeurs"));
    QVERIFY(tableau != nullptr);
    QVERIFY(!tableau->isVisible());
    QTest::mouseClick(montrer, Qt::LeftButton);
    QVERIFY(tableau->isVisible());
    QVERIFY(boite->isVisible());

    QCOMPARE(tableau->columnCount(), 4);
    QStringList titres;
    for (int c = 0; c < 4; ++c) titres << tableau->horizontalHeaderItem(c)->text();
    QCOMPARE(titres, (QStringList{"Ligne", "Champ", "Valeur", "Raison"}));
    QCOMPARE(tableau->rowCount(), 30);
    const int hauteurLigne = tableau->rowHeight(0);
    QVERIFY2(
        tableau->viewport()->height() >= morvelle::DetailsRapport::nbLignesVisibles * hauteurLigne,
        qPrintable(
            QStringLiteral("%1 px pour des lignes de %2 px").arg(tableau->viewport()->height()).arg(hauteurLigne)));
    QVERIFY(boite->findChild<QLabel*>(QStringLiteral("resume"))->isVisible());

    // Tri : par raison, puis par ligne décroissante, en nombres (31 avant 4).
    QHeaderView* entete = tableau->horizontalHeader();
    QTest::mouseClick(entete->viewport(), Qt::LeftButton, {},
                      QPoint(entete->sectionViewportPosition(3) + 5, entete->height() / 2));
    QCOMPARE(tableau->item(0, 3)->text(), QStringLiteral("date invalide"));
    tableau->sortByColumn(0, Qt::DescendingOrder);
    QCOMPARE(tableau->item(0, 0)->text(), QStringLiteral("31"));
    QCOMPARE(tableau->item(27, 0)->text(), QStringLiteral("4"));

    // Copie des lignes choisies, dans l'ordre montré, colonnes séparées par des tabulations.
    tableau->setFocus();
    tableau->selectRow(0);
    tableau->selectionModel()->select(tableau->model()->index(1, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::keyClick(tableau, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(),
             QString::fromUtf8("31\tT.a\t'x30'\tpas une date\n30\tT.a\t'x29'\tdate invalide"));
  }
};

QTEST_MAIN(TestCompteRendu)
#include "test_compte_rendu.moc"
