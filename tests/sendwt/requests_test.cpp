// The Microwave II's dump requests, byte for byte as its documentation gives
// them; the Microwave takes none.
#include "sendwt/requests.h"

#include <gtest/gtest.h>

namespace mw {
namespace {

using Bytes = std::vector<std::uint8_t>;

// One request and its expected bytes. The name becomes part of the test's name, so it has to be
// unique and made of letters and digits.
struct RequestCase {
  const char* name;
  bool wave;
  int device;
  int number;
  Bytes expected;
};

// Wave and table requests share one test body, and the wave flag picks the builder.
class MicrowaveIIRequest : public testing::TestWithParam<RequestCase> {};

TEST_P(MicrowaveIIRequest, IsLaidOutAsTheInstrumentTakesIt) {
  const RequestCase& c = GetParam();
  const std::optional<Message> request =
      c.wave ? BuildWaveRequest(Model::MicrowaveII, c.device, c.number)
             : BuildTableRequest(Model::MicrowaveII, c.device, c.number);
  // This has to stop the test: reading an empty optional on the next line would be undefined.
  ASSERT_TRUE(request.has_value());
  EXPECT_EQ(*request, c.expected);
}

// Numbers are sent as two seven-bit bytes, high one first: 1249 is 9 * 128 + 97, hence 09 61, and
// table 96 is 00 60. The byte before them is 02 for waves and 03 for tables.
INSTANTIATE_TEST_SUITE_P(
    Documented, MicrowaveIIRequest,
    testing::Values(
        RequestCase{
            "UserWave1", true, 0, 1000, {0xF0, 0x3E, 0x0E, 0x00, 0x02, 0x07, 0x68, 0x7F, 0xF7}},
        RequestCase{
            "LastUserWave", true, 0, 1249, {0xF0, 0x3E, 0x0E, 0x00, 0x02, 0x09, 0x61, 0x7F, 0xF7}},
        RequestCase{
            "Table96", false, 0, 96, {0xF0, 0x3E, 0x0E, 0x00, 0x03, 0x00, 0x60, 0x7F, 0xF7}},
        RequestCase{"Table127Device5",
                    false,
                    5,
                    127,
                    {0xF0, 0x3E, 0x0E, 0x05, 0x03, 0x00, 0x7F, 0x7F, 0xF7}},
        RequestCase{"BroadcastDevice",
                    true,
                    127,
                    1000,
                    {0xF0, 0x3E, 0x0E, 0x7F, 0x02, 0x07, 0x68, 0x7F, 0xF7}}),
    [](const testing::TestParamInfo<RequestCase>& param) { return std::string(param.param.name); });

// Both numbers are valid user slots of this model, so the empty result comes from the model alone.
TEST(MicrowaveRequest, IsNotOffered) {
  EXPECT_FALSE(BuildWaveRequest(Model::Microwave, 0, 246).has_value());
  EXPECT_FALSE(BuildTableRequest(Model::Microwave, 0, 32).has_value());
}

}  // namespace
}  // namespace mw
