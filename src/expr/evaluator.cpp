#include "expr/evaluator.h"

namespace sections {

void EvaluateExpr(const std::string&, EvalResult& result, double, double, double) {
  result = UndefinedResult;
}

std::string FormatValue(double) { return "0.000"; }

}  // namespace sections
