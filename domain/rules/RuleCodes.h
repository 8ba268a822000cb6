/*
 * Defines the numbers by which tokens, operators, keywords, built-ins and run results are told
 * apart. Keywords, built-ins, logical operators and relations carry a class bit at the top and a
 * running number in the low byte, while punctuation marks and token kinds have a single bit each.
 * A class can therefore be tested with one bitwise and, and one word by equality. Result codes are
 * a separate set of numbers and must not be mixed with token codes.
 */
#pragma once
// Token codes, operator codes and result codes of the rule language.
#include <cstdint>

namespace TSLY::Domain::Rules {

// Token kinds.
inline constexpr int TOKEN_OTHER = 0;
// The token kinds use bits that no operator, class or other kind uses, so several of them can be
// combined in one mask.
inline constexpr int TOKEN_IDENTIFIER = 0x1000000;
inline constexpr int TOKEN_INTEGER = 0x2000000;
inline constexpr int TOKEN_REAL = 0x4000000;
inline constexpr int TOKEN_HEX = 0x100;
// This bit lies between OP_SEMICOLON (0x10000) and OP_OPEN_BRACKET (0x40000) but is left out of
// OPERATOR_MASK, so a string does not pass as an operator.
inline constexpr int TOKEN_STRING = 0x20000;

// Classes the expectation check tests as a whole.
inline constexpr int CLASS_LOGICAL = 0x10000000;
// For example, ADD_MESSAGE is 0x20000022; masked with this class it leaves 0x20000000, while a
// keyword such as 0x40000001 leaves 0.
inline constexpr int CLASS_BUILTIN = 0x20000000;
inline constexpr int CLASS_KEYWORD = 0x40000000;
// The top bit does not fit a positive int, hence the cast. This value and the relation codes are
// negative, so test them with a bitwise and, not with "greater than zero".
inline constexpr int CLASS_RELATION = static_cast<int>(0x80000000u);

// Operators.
inline constexpr int OP_OR = 0x10000070;
// Differs from OP_OR only in the lowest bit, so the class bit tells that a token is logical but
// only the full code tells which one it is.
inline constexpr int OP_AND = 0x10000071;
inline constexpr int OP_OPEN_PAREN = 0x8000000;
inline constexpr int OP_CLOSE_PAREN = 0x100000;
inline constexpr int OP_OPEN_BRACE = 0x200000;
inline constexpr int OP_CLOSE_BRACE = 0x400000;
inline constexpr int OP_COMMA = 0x800000;
inline constexpr int OP_SEMICOLON = 0x10000;
inline constexpr int OP_OPEN_BRACKET = 0x40000;
inline constexpr int OP_CLOSE_BRACKET = 0x80000;
inline constexpr int OP_NOT = 0x1000;
// The six relations run from 0x80 to 0x85 in the low byte under the relation bit. IsRelation and
// Relate in RuleInterpreterText.h list them one by one, so a new relation has to be added in both.
inline constexpr int OP_EQ = static_cast<int>(0x80000080u);
inline constexpr int OP_NE = static_cast<int>(0x80000081u);
inline constexpr int OP_LT = static_cast<int>(0x80000082u);
inline constexpr int OP_LE = static_cast<int>(0x80000083u);
inline constexpr int OP_GT = static_cast<int>(0x80000084u);
inline constexpr int OP_GE = static_cast<int>(0x80000085u);
// The three comment marks lie below the lowest bit of OPERATOR_MASK, which is 0x1000: 0x400 masked
// with it gives 0.
inline constexpr int OP_BLOCK_OPEN = 0x400;
inline constexpr int OP_BLOCK_CLOSE = 0x800;
inline constexpr int OP_LINE_COMMENT = 0x200;
inline constexpr int OP_HASH = 0x2000;
inline constexpr int OP_ARROW = 0x4000;
inline constexpr int OP_PERCENT = 0x8000;
// Every operator code but the comment marks.
inline constexpr std::uint32_t OPERATOR_MASK = 0x98FDF000u;

// Result codes.
inline constexpr int RESULT_EXIT = 7;
inline constexpr int RESULT_HALT = 8;
inline constexpr int RESULT_CONTINUE = 9;
// As an int, -1 has all bits set, so it would pass each class test and the STOP_FLAG test. Compare
// for this value before testing bits.
inline constexpr int RESULT_EMPTY = -1;
// Lies above the bits used by 7, 8 and 9, so it can be combined with them: 0x8007 without the flag
// is 7 again. It equals OP_PERCENT, which does no harm only while results and tokens are kept
// apart.
inline constexpr int STOP_FLAG = 0x8000;

// Keywords the interpreter and its built-ins read.
namespace Keyword {
// These are fewer names than the 172 entries that the keyword table declares, so a gap in the
// numbers does not mean that a code is free.
inline constexpr int IF = 0x40000001;
inline constexpr int RETURN = 0x40000002;
inline constexpr int IN = 0x40000003;
inline constexpr int EXIT = 0x40000004;
inline constexpr int HALT = 0x40000007;
inline constexpr int PLUS = 0x4000000A;
inline constexpr int ALL = 0x40000011;
inline constexpr int AUXILIAR = 0x40000021;
inline constexpr int NAME = 0x40000022;
inline constexpr int LOCATION_NAME = 0x40000023;
inline constexpr int SHORT_NAME = 0x40000024;
inline constexpr int LONG_NAME = 0x40000025;
inline constexpr int FOR_EACH = 0x40000026;
inline constexpr int EIA_LOWER_LIMIT = 0x4000002C;
inline constexpr int EIA_HIGHER_LIMIT = 0x4000002D;
inline constexpr int COMPONENT_ADDED_NAME = 0x4000002E;
inline constexpr int PREFERENCESTR = 0x40000032;
inline constexpr int FWD_EXT = 0x40000033;
inline constexpr int RESERVED_SPACES = 0x40000040;
inline constexpr int SIMPLE_DATA = 0x40000057;
inline constexpr int SIMPLE_DATA_PN = 0x40000058;
inline constexpr int SIMPLE_DATA_NAME = 0x40000059;
inline constexpr int EMPTY = 0x40000061;
inline constexpr int MEMORY_OBJECT = 0x40000063;
inline constexpr int RETURN_CODE = 0x40000064;
inline constexpr int THIS = 0x40000065;
inline constexpr int RESULT = 0x40000066;
inline constexpr int COMP_ADDED = 0x40000071;
inline constexpr int COMP_SORTED = 0x40000072;
inline constexpr int COMP_TO_DELETE = 0x40000073;
inline constexpr int ALL_EXT = 0x40000074;
inline constexpr int NONE_EXT = 0x40000075;
inline constexpr int NEW = 0x40000076;
inline constexpr int EXISTING = 0x40000077;
inline constexpr int INSTALLED = 0x40000078;
inline constexpr int ALL_INT = 0x40000079;
inline constexpr int NONE_INT = 0x4000007A;
inline constexpr int SIMPLE = 0x4000007B;
inline constexpr int BUILT_IN = 0x4000007C;
inline constexpr int EMBEDDED_IN = 0x4000007D;
inline constexpr int INTEGRATED_IN = 0x4000007E;
inline constexpr int INSERTED_IN = 0x4000007F;
inline constexpr int INCLUDE = 0x40000080;
inline constexpr int RUN_RULES = 0x40000081;
inline constexpr int CONTINUE = 0x4000008A;
inline constexpr int CHILD_COMP = 0x4000008B;
inline constexpr int TARGET_CONTAINER = 0x4000008C;
inline constexpr int COMP_PROPERTY = 0x4000008F;
inline constexpr int LOG = 0x40000090;
inline constexpr int SHOW = 0x40000091;
inline constexpr int BOX_SHORT_NAME = 0x4000009A;
inline constexpr int PLACED_AT = 0x4000009F;
inline constexpr int EMPTY_SPACE = 0x400000A1;
inline constexpr int NOT_PLACED_AT = 0x400000A2;
inline constexpr int MODE_TYPE = 0x400000A5;
inline constexpr int MODE_NAME = 0x400000A6;
inline constexpr int IDENTITY = 0x400000AC;
} // namespace Keyword

// Built-in codes.
namespace Builtin {
inline constexpr int CAN_EXECUTE_RULE = 0x20000009;
inline constexpr int DELETE_RULE = 0x2000000A;
inline constexpr int MODE = 0x2000000D;
inline constexpr int ASK_USER = 0x20000017;
inline constexpr int ADD_MESSAGE = 0x20000022;
inline constexpr int CURRENT_COUNTRY = 0x2000003A;
inline constexpr int SET_NAMES = 0x20000042;
inline constexpr int CREATE_VAR = 0x20000049;
inline constexpr int RESET_VAR = 0x2000004A;
// Keyword has a RETURN_CODE too, with the value 0x40000064, and InterpreterText has a string of
// that name. Qualify the name wherever more than one of them is visible.
inline constexpr int RETURN_CODE = 0x2000004B;
inline constexpr int ADD_MODE = 0x20000054;
inline constexpr int REMOVE_MODE = 0x20000055;
inline constexpr int SET_VAR = 0x2000005D;
inline constexpr int UPDATE_CONNECTORS = 0x2000005E;
inline constexpr int ADD_MESSAGES = 0x20000060;
inline constexpr int TRACE = 0x20000063;
inline constexpr int SHOW_MESSAGE = 0x20000064;
inline constexpr int IS_ASSOCIATED_COMPONENT = 0x20000066;
inline constexpr int FLUSH_COMPONENT_MODES = 0x2000006F;
inline constexpr int CURRENT_REGION = 0x20000072;
inline constexpr int MATCH_CONN_2_CABLES = 0x20000073;
inline constexpr int CHECK_INSIDE = 0x20000075;
} // namespace Builtin

} // namespace TSLY::Domain::Rules
