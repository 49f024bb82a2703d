/*
 * Exercises the variable package in memory: paths create, replace and find items in a tree,
 * siblings keep an order, values convert to the type asked, and a stream can fill the whole tree.
 * Each test gets a new package with an object name, since the expected error texts begin with it.
 * Items go in through Add or the Write functions, come back through Find and the Read functions,
 * and the sibling chain shows their stored order. The last test loads bytes assembled by hand, so
 * its input does not depend on the package writer.
 */
#include "PkgBytes.h"

#include "packages/JfPkgVars.h"

#include <QBuffer>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace pkgbytes;

namespace {

class JfPkgVarsTest : public testing::Test {
protected:
    JfPkgVarsTest() { vars.setObjectName(QStringLiteral("Impostazioni")); }
    // Follows the sibling chain from Root instead of searching, so it also shows items that Find
    // cannot reach because they are stored out of order.
    QStringList topLevel() const {
        QStringList names;
        for (const TJfPkgVarsItem* item = vars.Root(); item; item = item->Next())
            names << item->Ident();
        return names;
    }
    // Declared before the package: members are built in this order and destroyed in reverse, so
    // the host exists for the whole life of vars.
    PackageEnvironment env;
    TJfPkgVars vars;
};

} // namespace

TEST_F(JfPkgVarsTest, PathsMakeFoldersAndTypesReplaceThem) {
    ASSERT_TRUE(vars.WriteString(QStringLiteral("A/B"), QStringLiteral("testo")));
    EXPECT_EQ(vars.Count(), 2);
    EXPECT_EQ(vars.Find(QStringLiteral("A"))->ItemType(), vitDirectory);
    // The default is true and the answer false, so text that is no Boolean converts to false
    // instead of falling back to the default.
    EXPECT_FALSE(vars.ReadBool(QStringLiteral("A/B"), true));
    EXPECT_EQ(vars.ReadString(QStringLiteral("a\\b"), {}), QStringLiteral("testo"));
    EXPECT_EQ(vars.Find(QStringLiteral("A/")), vars.Find(QStringLiteral("A")));

    // Writing a value over a folder changes its type and drops its children: A and B counted 2,
    // now only A is left.
    ASSERT_TRUE(vars.WriteInteger(QStringLiteral("A"), 5));
    EXPECT_EQ(vars.Count(), 1);
    EXPECT_EQ(vars.Find(QStringLiteral("A/B")), nullptr);

    QString error;
    EXPECT_EQ(vars.Add(QStringLiteral("X//Y"), vitString, &error), nullptr);
    EXPECT_EQ(error, QStringLiteral("(Impostazioni) Patch 'X//Y' incorretta. (PkgVars)."));
    EXPECT_EQ(vars.Count(), 1); // nothing made on the way
    // A malformed path is simply not found here. The string still held the text from Add, so its
    // being empty afterwards shows that Find clears it.
    EXPECT_EQ(vars.Find(QStringLiteral("X//Y"), &error), nullptr);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(vars.Find(QStringLiteral("  "), &error), nullptr);
    EXPECT_EQ(error, QStringLiteral("(Impostazioni) Patch non modificata. (PkgVars)."));
    EXPECT_FALSE(vars.WriteBool(QString(), true, &error));

    ASSERT_TRUE(vars.WriteString(QStringLiteral("Vuoto"), QString()));
    EXPECT_EQ(vars.Find(QStringLiteral("Vuoto"))->ItemType(), vitString);
    // An empty string is a stored value like another: the default "x" is for values that cannot be
    // read.
    EXPECT_EQ(vars.ReadString(QStringLiteral("Vuoto"), QStringLiteral("x")), QString());
    ASSERT_TRUE(vars.Delete(QStringLiteral("A")));
    EXPECT_EQ(vars.Count(), 1);
}

TEST_F(JfPkgVarsTest, SiblingsStaySortedIgnoringCase) {
    for (const char* name : {"b", "C", "a"})
        ASSERT_NE(vars.Add(QLatin1String(name), vitInteger), nullptr);
    EXPECT_EQ(topLevel(), (QStringList{"a", "b", "C"}));

    TJfPkgVarsItem* c = vars.Find(QStringLiteral("c"));
    QString error;
    EXPECT_FALSE(c->SetIdent(QStringLiteral("A"), &error));
    EXPECT_EQ(error, QString::fromUtf8("(Impostazioni) Numero identificativo ' A ' già esistente."));
    EXPECT_FALSE(c->SetIdent(QStringLiteral("x/y"), &error));
    EXPECT_EQ(error, QStringLiteral("(Impostazioni) Numero identificativo ' x/y ' non corretto."));
    // "0" sorts before the letters, so the rename moves the same item from the end of the chain to
    // its start.
    ASSERT_TRUE(c->SetIdent(QStringLiteral("0")));
    EXPECT_EQ(topLevel(), (QStringList{"0", "a", "b"}));
    vars.SetModified(false);
    ASSERT_TRUE(c->SetIdent(QStringLiteral("0"))); // unchanged
    vars.Find(QStringLiteral("B"))->SetIdent(QStringLiteral("B"));
    EXPECT_EQ(topLevel(), (QStringList{"0", "a", "B"}));
    EXPECT_FALSE(vars.Modified()); // a change of letter case only is no change
}

TEST_F(JfPkgVarsTest, ValuesConvertToTheTypeAsked) {
    vars.WriteBool(QStringLiteral("b"), true);
    vars.WriteInteger(QStringLiteral("i"), -7);
    vars.WriteFloat(QStringLiteral("f"), -2.75);
    vars.WriteString(QStringLiteral("s"), QStringLiteral("3,5"));
    vars.WriteString(QStringLiteral("t"), QStringLiteral("true"));
    vars.Add(QStringLiteral("d"), vitDirectory);
    struct Case {
        const char* path;
        bool asBool;
        qint32 asInteger;
        double asFloat;
        const char* asString;
    };
    // The float goes to -2 by dropping its fraction; rounding would give -3. "3,5" is a number
    // with a decimal comma but no integer, so the default 99 comes back. A folder gives false, 0
    // and empty text, not the defaults.
    const Case cases[] = {
        {"b", true, 1, 1.0, "True"},  {"i", false, -7, -7.0, "-7"}, {"f", false, -2, -2.75, "-2,75"},
        {"s", false, 99, 3.5, "3,5"}, {"t", true, 99, 99, "true"},  {"d", false, 0, 0.0, ""},
    };
    for (const Case& c : cases) {
        const QString path = QLatin1String(c.path);
        // The default passed is the opposite of the expected answer, so a read that merely
        // returned its default would fail.
        EXPECT_EQ(vars.ReadBool(path, !c.asBool), c.asBool) << c.path;
        EXPECT_EQ(vars.ReadInteger(path, 99), c.asInteger) << c.path;
        EXPECT_EQ(vars.ReadFloat(path, 99), c.asFloat) << c.path;
        EXPECT_EQ(vars.ReadString(path, QStringLiteral("?")), QLatin1String(c.asString)) << c.path;
    }
    QString error;
    EXPECT_EQ(vars.ReadInteger(QStringLiteral("t"), 42, &error), 42);
    EXPECT_EQ(error, QString::fromUtf8("'true' non è un numero intero valido"));
    EXPECT_EQ(vars.ReadString(QStringLiteral("manca"), QStringLiteral("def")), QStringLiteral("def"));

    // A float shown as text reads back as the same float.
    for (double value : {0.1, 1e-7, 123456789.25, -1.0 / 3}) {
        vars.WriteFloat(QStringLiteral("f"), value);
        const QString text = vars.ReadString(QStringLiteral("f"), {});
        vars.WriteString(QStringLiteral("testo"), text);
        EXPECT_EQ(vars.ReadFloat(QStringLiteral("testo"), 0), value) << text.toStdString();
    }
}

TEST_F(JfPkgVarsTest, ReadingStoresTheTreeAsWrittenAndLoadFileClearsModified) {
    // Siblings out of order load, but a search stops at the first greater name.
    const QByteArray fixture = concat({header("JfPkgVars", 2), emptyString(), i8(1), ansi("zeta"), i8(1), i8(1), i8(1),
                                       ansi("alfa"), i8(1), i8(2), i8(1), ansi("X"), i8(9), i8(0)});
    QBuffer buffer;
    buffer.setData(fixture);
    buffer.open(QIODevice::ReadOnly);
    QSignalSpy spy(&vars, &TJfPkgInfo::changed);
    QString error;
    ASSERT_TRUE(vars.LoadFromStream(buffer, &error)) << error.toStdString();
    EXPECT_GT(spy.count(), 1);
    EXPECT_EQ(topLevel(), (QStringList{"zeta", "alfa", "X"}));
    // The search for "alfa" meets "zeta" first, which is greater, and gives up although the item
    // is in the chain.
    EXPECT_EQ(vars.Find(QStringLiteral("alfa")), nullptr);
    EXPECT_EQ(vars.ReadInteger(QStringLiteral("zeta"), 0), 1);
    EXPECT_EQ(vars.Find(QStringLiteral("X")), nullptr);
    EXPECT_EQ(vars.Root()->Next()->Next()->ItemType(), 9); // a type the program does not know is kept

    // A file nested deeper than any real tree is refused.
    QByteArray deep = concat({header("JfPkgVars", 4), emptyString()});
    for (int i = 0; i <= TJfPkgVars::MaxDepth; ++i)
        deep += concat({i8(2), ansi("d"), i8(4)});
    // QBuffer ignores setData while it is open, so it must be closed before it gets the second
    // fixture.
    buffer.close();
    buffer.setData(deep + QByteArray(TJfPkgVars::MaxDepth + 1, '\0'));
    buffer.open(QIODevice::ReadOnly);
    EXPECT_FALSE(vars.LoadFromStream(buffer, &error));
    EXPECT_EQ(error, QStringLiteral("Invalid property value"));
    // The refused load leaves the three items of the earlier one in place.
    EXPECT_EQ(vars.Count(), 3);
}
