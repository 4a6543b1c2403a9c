// The message reader: every field's kind, length and range, and the id carried by errors.
#include "club/Message.h"

#include <gtest/gtest.h>

namespace {

using club::Error;

TEST(ClubMessage, ReadsOrRefusesEachFrame) {
    const QString key(32, u'a');
    struct Case {
        QByteArray frame;
        Error error;
        const char* id; // the id the error carries (nullptr: none)
    };
    const QByteArray create = "\"type\":\"create\",\"arbiter\":\"" + key.toLatin1() + "\",";
    const Case cases[] = {
        {"not json", Error::Malformed, nullptr},
        {"[1,2]", Error::Malformed, nullptr},
        {"{}", Error::Malformed, nullptr},
        {"{\"type\":\"dance\",\"id\":\"x\"}", Error::Malformed, "x"},
        {"{\"type\":\"join\",\"id\":7}", Error::Malformed, nullptr},
        {"{\"type\":\"join\",\"id\":\"" + QByteArray(41, 'i') + "\"}", Error::Malformed, nullptr},
        {"{\"type\":\"join\",\"id\":\"j\",\"session\":\"ABCD1234\",\"code\":\"123456\"}",
         Error::Malformed, "j"},
        {"{\"type\":\"join\",\"session\":\"ABCD1234\",\"code\":123456,\"name\":\"A\"}",
         Error::Malformed, nullptr},
        {"{\"type\":\"join\",\"session\":\"ABCD1234\",\"code\":\"123456\",\"name\":\"A\"}",
         Error::None, nullptr},
        {"{" + create + "\"game\":1,\"seconds\":180,\"announce\":true,\"title\":\"T\"}",
         Error::None, nullptr},
        {"{" + create +
             "\"game\":\"own\",\"seconds\":30,\"announce\":false,\"title\":\"T\",\"group\":\"G\"}",
         Error::None, nullptr},
        {"{" + create + "\"game\":0,\"seconds\":180,\"announce\":true,\"title\":\"T\"}",
         Error::Malformed, nullptr},
        {"{" + create + "\"game\":2147483648,\"seconds\":180,\"announce\":true,\"title\":\"T\"}",
         Error::Malformed, nullptr},
        {"{" + create + "\"game\":1.5,\"seconds\":180,\"announce\":true,\"title\":\"T\"}",
         Error::Malformed, nullptr},
        {"{" + create + "\"game\":\"1\",\"seconds\":180,\"announce\":true,\"title\":\"T\"}",
         Error::Malformed, nullptr},
        {"{" + create + "\"game\":1,\"seconds\":29,\"announce\":true,\"title\":\"T\"}",
         Error::Malformed, nullptr},
        {"{" + create + "\"game\":1,\"seconds\":601,\"announce\":true,\"title\":\"T\"}",
         Error::Malformed, nullptr},
        {"{" + create + "\"game\":1,\"seconds\":60,\"announce\":1,\"title\":\"T\"}",
         Error::Malformed, nullptr},
        {"{" + create + "\"game\":1,\"seconds\":60,\"announce\":true,\"title\":\"\"}",
         Error::Malformed, nullptr},
        {"{" + create + "\"game\":1,\"seconds\":60,\"announce\":true,\"title\":\"" +
             QByteArray(61, 't') + "\"}",
         Error::Malformed, nullptr},
        {"{" + create +
             "\"game\":1,\"seconds\":60,\"announce\":true,\"title\":\"T\",\"group\":\"\"}",
         Error::Malformed, nullptr},
        {"{\"type\":\"answer\",\"session\":\"S\",\"token\":\"t\",\"turn\":1,\"word\":\"MOT\","
         "\"coord\":\"H8\"}",
         Error::None, nullptr},
        {"{\"type\":\"answer\",\"session\":\"S\",\"token\":\"t\",\"turn\":0,\"word\":\"MOT\","
         "\"coord\":\"H8\"}",
         Error::Malformed, nullptr},
        {"{\"type\":\"answer\",\"session\":\"S\",\"token\":\"t\",\"turn\":1,\"word\":\"\","
         "\"coord\":\"H8\"}",
         Error::Malformed, nullptr},
        {"{\"type\":\"answer\",\"session\":\"S\",\"token\":\"t\",\"turn\":1,\"word\":\"MOT\","
         "\"coord\":null}",
         Error::Malformed, nullptr},
        {"{\"type\":\"slip\",\"arbiter\":\"k\",\"session\":\"S\",\"player\":2,\"turn\":1,\"word\":"
         "\"MOT\",\"coord\":\"H8\"}",
         Error::None, nullptr},
        {"{\"type\":\"slip\",\"arbiter\":\"k\",\"session\":\"S\",\"player\":-2,\"turn\":1,\"word\":"
         "\"MOT\",\"coord\":\"H8\"}",
         Error::Malformed, nullptr},
        {"{\"type\":\"bell\",\"arbiter\":\"k\",\"session\":\"S\",\"id\":\"b\"}", Error::None,
         nullptr},
        {"{\"type\":\"bell\",\"session\":\"S\",\"id\":\"b\"}", Error::Malformed, "b"},
        {"{\"type\":\"watch\",\"session\":\"S\"}", Error::None, nullptr},
        {"{\"type\":\"watch\",\"session\":5}", Error::Malformed, nullptr},
        {"{\"type\":\"draw\",\"arbiter\":\"k\",\"session\":\"S\",\"letters\":\"ABC\"}", Error::None,
         nullptr},
        {"{\"type\":\"join\",\"name\":\"" + QByteArray(4100, 'x') + "\"}", Error::TooBig, nullptr},
    };
    for (const Case& c : cases) {
        const club::ReadResult r = club::readMessage(c.frame);
        EXPECT_EQ(r.error, c.error) << c.frame.left(200).constData();
        EXPECT_EQ(r.request.has_value(), c.error == Error::None) << c.frame.left(200).constData();
        if (c.error != Error::None) {
            EXPECT_FALSE(r.message.isEmpty());
            EXPECT_EQ(r.hasId, c.id != nullptr) << c.frame.constData();
            if (c.id) {
                EXPECT_EQ(r.id, QLatin1String(c.id));
            }
        }
    }
    EXPECT_TRUE(club::isSessionId(QStringLiteral("AB12CD34")));
    EXPECT_FALSE(club::isSessionId(QStringLiteral("ab12cd34")));
    EXPECT_TRUE(club::isJoinCode(QStringLiteral("012345")));
    EXPECT_FALSE(club::isJoinCode(QStringLiteral("01234a")));
    EXPECT_TRUE(club::isHexKey(QString(32, u'f')));
    EXPECT_FALSE(club::isHexKey(QString(32, u'F')));
}

} // namespace
