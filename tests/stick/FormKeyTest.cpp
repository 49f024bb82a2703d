#include "stick/model/StickFixture.h"

#include "core/DisplayState.h"
#include "core/InstallPaths.h"
#include "core/StudentSession.h"
#include "demo/DemoTree.h"
#include "platform/AppDirs.h"
#include "platform/DriveWatcher.h"
#include "quiz/FormSimVr.h"
#include "shell/CheckFilesReport.h"
#include "shell/LoginShell.h"
#include "stick/FormKey.h"
#include "stick/KeyDriveOptions.h"
#include "stick/KeyReadingPage.h"
#include "stick/KeySummaryPanel.h"
#include "support/FakeStick.h"
#include "widgets/DialogScript.h"
#include "widgets/ModeSlider.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

// Opens the stick window for a student and runs `mentreAperta` once it is up, then closes it.
class FormKeyTest : public StickTestWith<DialogScript> {
protected:
    FormKeyTest() {
        loginServices().initMasterFilesForModeQuiz = [this](TModalitaQuiz m) {
            caricati << m;
            return true;
        };
    }
    ~FormKeyTest() override { loginServices().initMasterFilesForModeQuiz = {}; }

    bool apri(const QString& codice, const std::function<void(TFormKey&)>& mentreAperta,
              const StickWindowOwner& proprietario = {}) {
        bool visto = false;
        auto* attesa = new QTimer;
        attesa->setInterval(10);
        QObject::connect(attesa, &QTimer::timeout, [&, attesa] {
            if (!liveForm<TFormKey>() || !liveForm<TFormKey>()->isVisible() ||
                liveForm<TFormKey>()->windowOpacity() < 1.0)
                return;
            attesa->stop();
            visto = true;
            mentreAperta(*liveForm<TFormKey>());
            liveForm<TFormKey>()->close();
        });
        attesa->start();
        const bool aperta = MakeCustomKey(codice, "BIANCHI", "GIULIA", "B", liFrancese, proprietario);
        delete attesa;
        EXPECT_EQ(visto, aperta);
        EXPECT_EQ(liveForm<TFormKey>(), nullptr);
        return aperta;
    }

    // The drive row's list and options button, as the teacher reaches them.
    static QComboBox& listaUnita(TFormKey& w) { return *w.findChild<QComboBox*>("ListDrivesUSB"); }
    static QToolButton& opzioniUnita(TFormKey& w) { return *w.findChild<QToolButton*>("BtUsbKey"); }
    // The assignment's controls, as the teacher reaches them.
    static QTreeWidget& tipi(TFormKey& w) { return *w.findChild<QTreeWidget*>("IbTipoDomande"); }
    static QSlider& cursore(TFormKey& w) { return *w.findChild<QSlider*>("TbNumDom"); }
    static QSpinBox& parziale(TFormKey& w) { return *w.findChild<QSpinBox*>("SsParziale"); }
    static QSpinBox& totale(TFormKey& w) { return *w.findChild<QSpinBox*>("SsTotale"); }
    static QLabel& tipoSel(TFormKey& w) { return *w.findChild<QLabel*>("LbTipoSel"); }
    // The counters' step buttons, "-" and "+".
    static QToolButton& passo(TFormKey& w, const QString& segno) {
        for (QToolButton* b : w.findChildren<QToolButton*>())
            if (b->text() == segno)
                return *b;
        throw std::runtime_error("no step button");
    }
    // The writing page's button and contents, as the teacher reaches them.
    static QPushButton& scrittura(TFormKey& w) { return *w.findChild<QPushButton*>("BtKeyWrite"); }
    static ModeSlider& audio(TFormKey& w) { return *w.findChild<ModeSlider*>("SlModAudio"); }
    // The teacher clicks a reading item (0 import, 1 check, 2 recognition).
    static void scegliLettura(TFormKey& w, int voce) {
        auto* voci = w.findChild<QListWidget*>("IbLettura");
        emit voci->itemClicked(voci->item(voce));
    }

    QList<TModalitaQuiz> caricati;
};

TEST_F(FormKeyTest, OpensOnTheStudentWithTheStickAndEjectsItOnClose) {
    ASSERT_TRUE(writeArchive(2, {{-3, true}, {-3, false}}, 50, "4"));
    drives.fake.plug(root() + "E");
    studentSession().ModoQuiz = mqCig;
    studentSession().InfoCustomAllievo.Cogn_Allievo = QStringLiteral("LOGGATO");
    const bool aperta = apri("0002", [&](TFormKey& w) {
        EXPECT_EQ(w.summary().studentLabel(), "Allievo 0002:");
        EXPECT_EQ(w.summary().studentName(), "BIANCHI GIULIA");
        EXPECT_TRUE(w.summary().summaryHtml().contains("Domande normali svolte: 2, Errate: 1"));
        EXPECT_EQ(w.summary().verdict(), "NON IDONEO");
        EXPECT_EQ(listaUnita(w).currentData().toString(), "E:");
        EXPECT_TRUE(w.findChild<KeyReadingPage*>()->isVisible());
        EXPECT_TRUE(tipi(w).isEnabled());
        EXPECT_FALSE(scrittura(w).isEnabled());
        EXPECT_EQ(w.findChild<QLabel*>("LbCntLibroFoto")->text(), "FOTO e LIBRO");
        EXPECT_EQ(studentSession().ModoQuiz, mqAuto);
    });
    EXPECT_TRUE(aperta);
    EXPECT_EQ(drives.fake.requests.filter("eject"), QStringList({"eject " + root() + "E"}));
    EXPECT_EQ(studentSession().ModoQuiz, mqCig);
    EXPECT_EQ(studentSession().InfoCustomAllievo.Cogn_Allievo, "LOGGATO");
    EXPECT_EQ(caricati, QList<TModalitaQuiz>({mqAuto, mqCig})) << "the quiz form's master comes back";
}

TEST_F(FormKeyTest, CountersPresetsAndTheWriteButton) {
    ASSERT_TRUE(writeArchive(2, {}, 50, "600"));
    drives.fake.plug(root() + "E");
    apri("0002", [&](TFormKey& w) {
        // 10 sheets left of 610: 300 exam questions.
        w.SelezionaPannello(ksEsame);
        ASSERT_TRUE(w.AssegnaTipoDomande(ksEsame, 0));
        EXPECT_EQ(tipoSel(w).text(), "Numero di domande per schede tipo ESAME (max 300)");
        EXPECT_EQ(cursore(w).maximum(), 300);
        EXPECT_TRUE(cursore(w).isEnabled());
        cursore(w).setSliderDown(true);
        cursore(w).setSliderPosition(95);
        cursore(w).setSliderDown(false);
        EXPECT_EQ(parziale(w).value(), 90);
        EXPECT_EQ(totale(w).value(), 90);
        EXPECT_TRUE(scrittura(w).isEnabled());
        // No doubtful questions at all: that kind's counters stay off.
        w.SelezionaPannello(ksDubbie);
        w.AssegnaTipoDomande(ksDubbie, 0);
        EXPECT_FALSE(cursore(w).isEnabled());
        w.Preimpostata(5); // "75% Normali 25% Errori": 50 normal, no errors
        EXPECT_EQ(w.Stato.Assegnazione.ArrDomkeySeq[ksNormali].NumeroDomande, 50);
        EXPECT_EQ(totale(w).value(), 50);
    });
}

TEST_F(FormKeyTest, OpeningAKindKeepsItsTopicsAndMixedOrderEmptiesThem) {
    ASSERT_TRUE(writeArchive(2, {}, 50, "0"));
    drives.fake.plug(root() + "E");
    apri("0002", [&](TFormKey& w) {
        w.SelezionaPannello(ksNormali);
        TRecDomkeySeq& normali = w.Stato.Assegnazione.ArrDomkeySeq[ksNormali];
        normali = {20, 1u << 2}; // chosen earlier: 20 questions of topic 2
        QTreeWidgetItem* pannello = tipi(w).topLevelItem(ksNormali);
        emit tipi(w).itemClicked(pannello, 0);
        EXPECT_EQ(normali.NumeroDomande, 20);
        EXPECT_EQ(normali.SetArgomentiCk, 1u << 2);
        EXPECT_TRUE(tipoSel(w).text().startsWith("Numero di domande NORMALI per argomento"));
        EXPECT_EQ(tipi(w).currentItem(), pannello->child(1)) << "not marked as mixed order";
        // A count changed alone keeps the topics and their label.
        w.AssegnaNumDomParziale(10, std::nullopt);
        EXPECT_TRUE(tipoSel(w).text().startsWith("Numero di domande NORMALI per argomento"));

        emit tipi(w).itemClicked(pannello->child(0), 0);
        EXPECT_EQ(normali.NumeroDomande, 10);
        EXPECT_EQ(normali.SetArgomentiCk, 0u);
        EXPECT_TRUE(tipoSel(w).text().startsWith("Numero di domande NORMALI in ordine misto"));
        EXPECT_EQ(tipi(w).currentItem(), pannello->child(0));
    });
}

// However the teacher reaches a kind (its arrow, the keyboard, its row), its panel opens and the
// counters come alive; a way chosen in an unfolded kind takes its counters along, also after a kind
// with none left.
TEST_F(FormKeyTest, AKindReachedAnyWayHasLiveCounters) {
    ASSERT_TRUE(writeArchive(2, {}, 50, "0")); // 50 normal questions, no doubtful ones
    drives.fake.plug(root() + "E");
    enum Via { Freccia, Tastiera, Riga };
    for (const Via via : {Freccia, Tastiera, Riga}) {
        SCOPED_TRACE(via);
        apri("0002", [&](TFormKey& w) {
            QTreeWidget& albero = tipi(w);
            const auto clic = [&](QTreeWidgetItem* item, int x = -1) {
                const QRect r = albero.visualItemRect(item);
                QTest::mouseClick(albero.viewport(), Qt::LeftButton, {},
                                  QPoint(x < 0 ? r.center().x() : x, r.center().y()));
            };
            const auto vivi = [&] {
                for (QWidget* c :
                     std::initializer_list<QWidget*>{&cursore(w), &parziale(w), &passo(w, "-"), &passo(w, "+")})
                    if (!c->isEnabled())
                        return false;
                return true;
            };
            QTreeWidgetItem* normali = albero.topLevelItem(ksNormali);
            ASSERT_TRUE(w.findChild<KeyReadingPage*>()->isVisible());
            ASSERT_FALSE(vivi());
            switch (via) {
            case Freccia:
                clic(normali, albero.visualItemRect(normali).left() - albero.indentation() / 2);
                break;
            case Tastiera:
                albero.setCurrentItem(normali);
                QTest::keyClick(&albero, Qt::Key_Right);
                break;
            case Riga:
                clic(normali);
                break;
            }
            ASSERT_TRUE(normali->isExpanded());
            EXPECT_FALSE(w.findChild<KeyReadingPage*>()->isVisible());
            EXPECT_TRUE(vivi());

            clic(normali->child(0)); // "Mischiate in ordine misto"
            EXPECT_EQ(tipoSel(w).text(), "Numero di domande NORMALI in ordine misto (max 50)");
            ASSERT_TRUE(vivi());
            passo(w, "+").click();
            EXPECT_EQ(parziale(w).value(), 30);
            EXPECT_EQ(w.Stato.Assegnazione.ArrDomkeySeq[ksNormali].NumeroDomande, 30);

            clic(albero.topLevelItem(ksDubbie));
            EXPECT_FALSE(vivi()) << "no doubtful questions";
            clic(normali->child(0));
            EXPECT_TRUE(vivi());
            w.VerificaDriveSelezionato(); // the stick examined again: the reading panel is back
            ASSERT_FALSE(vivi());
            clic(normali->child(0));
            EXPECT_FALSE(w.findChild<KeyReadingPage*>()->isVisible());
            EXPECT_TRUE(vivi());
        });
    }
}

TEST_F(FormKeyTest, WithoutASticksTheKindsWaitAndNothingIsEjected) {
    ASSERT_TRUE(writeArchive(2, {}, 20));
    drives.fake.plug(root() + "E").freeBytes = -1; // free space unknown: not ready
    apri("2", [](TFormKey& w) {
        EXPECT_EQ(listaUnita(w).currentText(), QString::fromUtf8("Nessuna unità"));
        EXPECT_EQ(tipoSel(w).text(), QString::fromUtf8("Unità removibile non rilevata, inserire una chiavetta USB..."));
        EXPECT_FALSE(tipi(w).isEnabled());
        EXPECT_EQ(w.summary().verdict(), "N.V.");
    });
    EXPECT_TRUE(drives.fake.requests.filter("eject").isEmpty());
}

TEST_F(FormKeyTest, TheDriveOptionsOpenUnderTheListAndEjectTheSelectedStick) {
    ASSERT_TRUE(writeArchive(2, {}, 20));
    drives.fake.plug(root() + "E");
    apri("0002", [&](TFormKey& w) {
        auto* opzioni = w.findChild<KeyDriveOptions*>();
        auto* righe = w.findChild<QListWidget*>("ParamListKey");
        ASSERT_TRUE(opzioni && righe);
        EXPECT_FALSE(opzioni->isVisible());
        opzioniUnita(w).click();
        EXPECT_TRUE(opzioni->isVisible());
        emit righe->itemClicked(righe->item(KeyDriveOptions::Eject));
        EXPECT_EQ(drives.fake.requests.filter("eject"), QStringList({"eject " + root() + "E"}));
        EXPECT_EQ(w.findChild<QLabel*>("LbSpKeyDrv")->text(), w.Drives.LbSpKeyDrv);
        EXPECT_FALSE(w.Drives.LbSpKeyDrv.isEmpty());
        opzioniUnita(w).click();
        EXPECT_FALSE(opzioni->isVisible());
        EXPECT_TRUE(w.findChild<QLabel*>("LbSpKeyDrv")->text().isEmpty());
    });
}

// Formatting wipes the stick: Return on its question answers "No".
// Questions whose "Si" erases the stick: Return, pressed by habit, erases nothing.
TEST_F(FormKeyTest, ReturnOnAQuestionThatWouldEraseTheStickErasesNothing) {
    struct Case {
        KeyDriveOptions::Option option;
        const char* caption;
    };
    for (const Case& c : {Case{KeyDriveOptions::Format, "Formattazione chiavetta"},
                          Case{KeyDriveOptions::Clear, "Pulizia chiavetta"}}) {
        SCOPED_TRACE(c.caption);
        ASSERT_TRUE(writeArchive(2, {}, 20));
        FakeStick chiavetta(root() + "E"); // 0002's stick, with the answers given on it
        ASSERT_TRUE(chiavetta.writeComplete(mqAuto, 2));
        drives.fake.plug(root() + "E");
        apri("0002", [&](TFormKey& w) {
            opzioniUnita(w).click();
            auto* righe = w.findChild<QListWidget*>("ParamListKey");
            ASSERT_TRUE(righe);
            const qsizetype prima = script.shownDialogs().size();
            script.pushKey(Qt::Key_Return);
            emit righe->itemClicked(righe->item(c.option));
            const QList<ShownDialog> mostrati = script.shownDialogs().mid(prima);
            const auto domanda = std::find_if(mostrati.cbegin(), mostrati.cend(),
                                              [&](const ShownDialog& d) { return d.caption == c.caption; });
            ASSERT_NE(domanda, mostrati.cend());
            EXPECT_EQ(domanda->buttons, QStringList({"Si", "No"}));
            EXPECT_TRUE(script.problems().isEmpty()) << script.problems().join(" | ").toStdString();
            EXPECT_TRUE(drives.fake.requests.filter("format").isEmpty());
            EXPECT_TRUE(QFileInfo(root() + "E/Vantorigo/VTK0002.RKD").isFile());
        });
    }
}

// The school's two screens of 768 lines. The stick window takes the options window's place and
// keeps its size while the drive options lie over it: "SCRITTURA", "Uscita", "Risultati" and the
// presets stay in view. CTest also runs this on an offscreen screen of each size
// (stick_WindowSizeOn*), where the window must lie on the screen too.
class FormKeyScreenTest : public FormKeyTest, public testing::WithParamInterface<QSize> {};

TEST_P(FormKeyScreenTest, TheDriveOptionsLieOverTheWindowAndItsSizeStays) {
    const QSize schermo = GetParam();
    displayState().vtScreenMode = schermo.width() > 1024 ? smFilm : smNormal;
    ASSERT_TRUE(writeArchive(2, {}, 20));
    drives.fake.plug(root() + "E");
    QWidget finestraOpzioni; // where the register opens the stick window from
    finestraOpzioni.setGeometry(QRect(QPoint(0, 0), schermo));
    finestraOpzioni.show();
    apri(
        "0002",
        [&](TFormKey& w) {
            auto* pannello = w.findChild<KeyDriveOptions*>();
            ASSERT_TRUE(pannello);
            const auto inVista = [&](const char* quando) {
                SCOPED_TRACE(quando);
                QCoreApplication::processEvents();
                EXPECT_EQ(w.size(), schermo);
                for (QWidget* controllo : std::initializer_list<QWidget*>{&scrittura(w), w.BtKeyAnnulla, w.BtRisultati,
                                                                          w.findChild<QLabel*>("LbCustomKeys")})
                    EXPECT_TRUE(w.rect().contains(QRect(controllo->mapTo(&w, QPoint()), controllo->size())))
                        << controllo->metaObject()->className();
                const QScreen* primario = QGuiApplication::primaryScreen();
                if (primario->size() == schermo) {
                    EXPECT_TRUE(primario->geometry().contains(w.geometry()));
                }
            };
            inVista("before the options");
            opzioniUnita(w).click();
            ASSERT_TRUE(pannello->isVisible());
            inVista("with the options open");
            EXPECT_TRUE(w.rect().contains(QRect(pannello->mapTo(&w, QPoint()), pannello->size())));
            EXPECT_GT(pannello->height(), 0);
            EXPECT_GE(pannello->mapTo(&w, QPoint()).y(), listaUnita(w).mapTo(&w, QPoint(0, listaUnita(w).height())).y())
                << "under the drive list";
            opzioniUnita(w).click();
            EXPECT_FALSE(pannello->isVisible());
            inVista("after the options");
        },
        {&finestraOpzioni, {}});
}

INSTANTIATE_TEST_SUITE_P(
    Screens, FormKeyScreenTest, testing::Values(QSize(1024, 768), QSize(1366, 768)),
    [](const testing::TestParamInfo<QSize>& info) {
        return QStringLiteral("W%1x%2").arg(info.param.width()).arg(info.param.height()).toStdString();
    });

TEST_F(FormKeyTest, AStudentWithoutArchiveGetsABoxAndNoWindow) {
    studentSession().ModoQuiz = mqAm;
    EXPECT_FALSE(apri("0007", [](TFormKey&) {}));
    ASSERT_EQ(script.shownDialogs().size(), 1);
    EXPECT_TRUE(script.shownDialogs().at(0).text.startsWith(
        QString::fromUtf8("È avvenuto un errore durante la lettura dell'archivio dell'allievo.")));
    EXPECT_EQ(studentSession().ModoQuiz, mqAm);
}

TEST_F(FormKeyTest, TheReadingItemsCheckTheStickAndTakeItsStudent) {
    ASSERT_TRUE(writeArchive(1, {}, 20));
    ASSERT_TRUE(writeArchive(2, {{-3, true}}, 30));
    FakeStick stick(root() + "E");
    ASSERT_TRUE(stick.writeComplete());
    ASSERT_TRUE(stick.writeSized("Contenuti Vantorigo USB au.exe", 600000));
    drives.fake.plug(root() + "E");
    QStringList letture;
    apri("0001", [&](TFormKey& w) {
        w.LeggiArchivioKey = [&](const QString& cartella, int modo) {
            letture << cartella + ' ' + QString::number(modo);
            return true;
        };
        EXPECT_TRUE(w.LbStatus->text().startsWith("OK, la chiavetta E: contiene Vantorigo dell'allievo 0002"));
        // The audio contents already on the stick are shown and not offered again.
        EXPECT_TRUE(audio(w).isOn());
        EXPECT_FALSE(audio(w).isEnabled());
        EXPECT_EQ(w.Stato.ContenutiKey, 0);

        // "Verifica chiavetta" leaves its own verdict on the status line, not the last operation's.
        const QString precedente = QStringLiteral("Importazione archivio completata: sono state acquisite 10 risposte");
        w.MostraStato(precedente, false);
        scegliLettura(w, 1);
        ASSERT_TRUE(w.ReportKey);
        EXPECT_TRUE(w.ReportKey->isVisible());
        EXPECT_TRUE(w.ReportKey->plainText().contains("base libro+foto+audio in folder"));
        EXPECT_TRUE(w.ReportKey->plainText().endsWith("Chiavetta OK, esecuzione di Vantorigo consentita."));
        EXPECT_TRUE(w.LbStatus->text().startsWith("OK, la chiavetta E: contiene Vantorigo dell'allievo 0002"));
        w.ReportKey->BtOk->click();
        EXPECT_EQ(w.Stato.AllievoCorrenteCod, 1); // the check alone loads nobody
        // A guide too small: the report refuses the stick, and so does the status line.
        ASSERT_TRUE(stick.writeSized("Vantorigo.pdf", 1000));
        w.MostraStato(precedente, false);
        scegliLettura(w, 1);
        ASSERT_TRUE(w.ReportKey);
        EXPECT_TRUE(w.ReportKey->plainText().contains("Chiavetta non valida, esecuzione non consentita."));
        EXPECT_TRUE(w.LbStatus->text().startsWith("Chiavetta non valida, esecuzione non consentita."));
        EXPECT_TRUE(w.Stato.LbStatusErrore);
        w.ReportKey->BtOk->click();
        ASSERT_TRUE(stick.writeSized("Vantorigo.pdf", FakeStick::kGuideSize));

        scegliLettura(w, 2);
        EXPECT_EQ(w.Stato.AllievoCorrenteCod, 2);
        EXPECT_EQ(w.summary().studentLabel(), "Allievo 0002:");
        EXPECT_TRUE(w.summary().summaryHtml().contains("Domande normali svolte: 1"));

        // A stick whose student file cannot be read loads nobody.
        stick.writeFile("Allievo.dat", "abc\r\n");
        scegliLettura(w, 2);
        EXPECT_EQ(w.Stato.AllievoCorrenteCod, 2);
    });
    EXPECT_EQ(letture, QStringList({root() + "E/Vantorigo/ 2"}));
    ASSERT_FALSE(script.shownDialogs().isEmpty());
    EXPECT_EQ(script.shownDialogs().at(0).caption, "Verifica chiavetta...");
}

// The small demo school with the quiz form, so that the window writes sticks for real.
class FormKeyWriteTest : public FormKeyTest {
protected:
    FormKeyWriteTest() {
        demo::DemoTreeOptions opzioni;
        opzioni.small = true;
        QString errore;
        EXPECT_TRUE(demo::buildDemoTree(scuola(), opzioni, &errore)) << errore.toStdString();
        installPaths().PathRdb = installPaths().PathMst = scuola();
        installPaths().PathAll = scuola() + "Schede/";
        installPaths().PathStu = scuola() + "Allievi/";
        for (const char* nome : {"Vantorigo", "libvantorigo-media.so", "libvantorigo-network.so"}) {
            QFile f(platform::executableDir() + nome);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("VANTORIGO-") + "FILEVERSION:1.0.0.3" + '\0');
        }
        studentSession().ModoQuiz = mqAuto;
        EXPECT_TRUE(quiz->Session().LoadMasterFilesForModeQuiz(mqAuto));
        loginServices().initMasterFilesForModeQuiz = [this](TModalitaQuiz m) {
            return quiz->Session().LoadMasterFilesForModeQuiz(m);
        };
    }

    QString scuola() const { return folder.path() + "demo/"; }

    // What the program logged so far.
    static QString registro() {
        QString log;
        for (const QFileInfo& file : QDir(platform::executableDir() + "ErrorLog").entryInfoList(QDir::Files)) {
            QFile f(file.filePath());
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            log += QString::fromUtf8(f.readAll());
        }
        return log;
    }

    // Up to 30 normal questions assigned, as a writing needs.
    static void assegnaNormali(TFormKey& w) {
        w.SelezionaPannello(ksNormali);
        ASSERT_TRUE(w.AssegnaTipoDomande(ksNormali, 0));
        const int domande = std::min(30, cursore(w).maximum());
        ASSERT_GT(domande, 0);
        w.AssegnaNumDomParziale(domande, std::nullopt);
    }

    // The teacher picks a drive in the list.
    static void scegli(TFormKey& w, const QString& unita) {
        const int indice = listaUnita(w).findData(unita);
        ASSERT_GE(indice, 0) << unita.toStdString();
        listaUnita(w).setCurrentIndex(indice);
        emit listaUnita(w).activated(indice);
    }

    std::unique_ptr<TFormSimVr> quiz = std::make_unique<TFormSimVr>();
};

// The window stays on the drive the teacher chose and its header names the student of the stick
// there: a written stick neither vanishes from view nor swaps for another drive's.
TEST_F(FormKeyWriteTest, AWrittenStickKeepsItsDriveAndTheHeaderFollowsTheChosenStick) {
    drives.fake.plug(root() + "E");
    drives.fake.plug(root() + "F");
    drives.fake.free[root() + "E/Vantorigo"] = qint64(1) << 32;
    FakeStick restituita(root() + "F"); // 0002's stick, brought back
    ASSERT_TRUE(restituita.writeComplete(mqAuto, 2));
    const bool aperta = apri("0001", [&](TFormKey& w) {
        EXPECT_EQ(listaUnita(w).currentData().toString(), "F:");
        EXPECT_EQ(w.summary().studentLabel(), "Allievo 0001:") << "opened for the register's student";
        scegli(w, "E:");
        EXPECT_EQ(w.summary().studentLabel(), "Allievo 0001:") << "a blank stick names nobody";

        ASSERT_NO_FATAL_FAILURE(assegnaNormali(w));
        ASSERT_TRUE(scrittura(w).isEnabled());
        scrittura(w).click();
        EXPECT_TRUE(QFileInfo(root() + "E/Vantorigo/VTK0001.RKD").isFile());
        EXPECT_EQ(listaUnita(w).currentData().toString(), "E:");
        EXPECT_EQ(w.summary().studentLabel(), "Allievo 0001:");
        EXPECT_EQ(w.LbStatus->text(),
                  QString::fromUtf8("Chiavetta scritta e verificata. È ora possibile disconnetterla in sicurezza."));

        // The teacher's own choice of another stick brings its student; back on E:, 0001 again.
        scegli(w, "F:");
        EXPECT_EQ(w.summary().studentLabel(), "Allievo 0002:");
        scegli(w, "E:");
        EXPECT_EQ(w.summary().studentLabel(), "Allievo 0001:");
        EXPECT_EQ(w.Stato.AllievoCorrenteCod, 1);
    });
    EXPECT_TRUE(aperta) << script.shownTexts().join('\n').toStdString();
}

// "Uscita" during a writing stops it: the log calls that a stop, never an error.
TEST_F(FormKeyWriteTest, AWritingTheTeacherStopsIsLoggedAsAStop) {
    drives.fake.plug(root() + "E");
    drives.fake.free[root() + "E/Vantorigo"] = qint64(1) << 32;
    const bool aperta = apri("0001", [&](TFormKey& w) {
        ASSERT_NO_FATAL_FAILURE(assegnaNormali(w));
        ASSERT_TRUE(scrittura(w).isEnabled());
        QTimer::singleShot(0, w.BtKeyAnnulla, &QPushButton::click);
        scrittura(w).click();
        EXPECT_FALSE(QFileInfo(root() + "E/Vantorigo/VTK0001.RKD").exists());
    });
    ASSERT_TRUE(aperta);
    const QString log = registro();
    EXPECT_TRUE(log.contains(">STATUS: TFormKey.Build_NewKey() > Scrittura interrotta dall'utente"))
        << log.toStdString();
    EXPECT_FALSE(log.contains(">ERRORE: TFormKey.Build_NewKey()"));
}

// "SCRITTURA" pressed again stops the writing, and the status line keeps saying so once the
// window has examined the stick again, until the teacher's next choice.
TEST_F(FormKeyWriteTest, AStopByTheWriteButtonStaysOnTheStatusLine) {
    drives.fake.plug(root() + "E");
    drives.fake.free[root() + "E/Vantorigo"] = qint64(1) << 32;
    const bool aperta = apri("0001", [&](TFormKey& w) {
        ASSERT_NO_FATAL_FAILURE(assegnaNormali(w));
        QTimer::singleShot(0, &scrittura(w), &QPushButton::click);
        scrittura(w).click();
        EXPECT_EQ(w.LbStatus->text(), "Attenzione! Operazione interrotta dall'utente.");
        EXPECT_TRUE(w.Stato.LbStatusErrore);
        EXPECT_NE(tipoSel(w).text(), "Errore! Caricamento chiavetta non riuscito.");
        EXPECT_EQ(scrittura(w).text(), "SCRITTURA");
        EXPECT_EQ(w.Stato.KeyOperation, koNone);
        EXPECT_FALSE(QFileInfo(root() + "E/Vantorigo/VTK0001.RKD").exists());

        emit tipi(w).itemClicked(tipi(w).topLevelItem(ksNormali), 0);
        EXPECT_TRUE(w.LbStatus->text().startsWith("Numero di domande da scrivere sulla chiavetta"));
    });
    EXPECT_TRUE(aperta);
}

// A stop asked while the last file is copied reaches the writer only once the stick is whole: the
// stick is reported and ejected as written, and nothing logs a stop.
TEST_F(FormKeyWriteTest, AStopThatComesAfterTheLastCopyLeavesAWrittenStick) {
    drives.fake.plug(root() + "E");
    drives.fake.free[root() + "E/Vantorigo"] = qint64(1) << 32;
    const bool aperta = apri("0001", [&](TFormKey& w) {
        ASSERT_NO_FATAL_FAILURE(assegnaNormali(w));
        auto* barra = w.findChild<QProgressBar*>("ProgressBar");
        ASSERT_TRUE(barra);
        bool fermata = false;
        // The archive goes onto the stick just before "Allievo.dat", the last file.
        const auto osserva = QObject::connect(barra, &QProgressBar::valueChanged, &w, [&] {
            if (!fermata && QFileInfo::exists(root() + "E/Vantorigo/VTK0001.RKD")) {
                fermata = true;
                scrittura(w).click();
            }
        });
        scrittura(w).click();
        QObject::disconnect(osserva);
        EXPECT_TRUE(fermata);
        EXPECT_TRUE(QFileInfo(root() + "E/Vantorigo/Allievo.dat").isFile());
        EXPECT_EQ(w.LbStatus->text(),
                  QString::fromUtf8("Chiavetta scritta e verificata. È ora possibile disconnetterla in sicurezza."));
        EXPECT_EQ(drives.fake.requests.filter("eject"), QStringList({"eject " + root() + "E"}));
    });
    EXPECT_TRUE(aperta);
    EXPECT_FALSE(registro().contains("interrotta")) << registro().toStdString();
}

// A stick plugged in while E: is being written shows in the list but takes nothing over: the
// writing ends on E:, E: is ejected and stays chosen.
TEST_F(FormKeyWriteTest, AStickPluggedInDuringAWritingLeavesItAlone) {
    drives.fake.plug(root() + "E");
    drives.fake.free[root() + "E/Vantorigo"] = qint64(1) << 32;
    const bool aperta = apri("0001", [&](TFormKey& w) {
        ASSERT_NO_FATAL_FAILURE(assegnaNormali(w));
        auto* sorveglianza = w.findChild<platform::DriveWatcher*>();
        ASSERT_TRUE(sorveglianza);
        QTimer::singleShot(0, &w, [&] {
            drives.fake.plug(root() + "G");
            sorveglianza->poll();
            EXPECT_EQ(w.Stato.KeyOperation, koWrite) << "the writing goes on";
        });
        scrittura(w).click();
        EXPECT_TRUE(QFileInfo(root() + "E/Vantorigo/VTK0001.RKD").isFile());
        EXPECT_EQ(drives.fake.requests.filter("eject"), QStringList({"eject " + root() + "E"}));
        EXPECT_EQ(listaUnita(w).currentData().toString(), "E:");
        EXPECT_GE(listaUnita(w).findData("G:"), 0);
    });
    EXPECT_TRUE(aperta);
}

} // namespace
