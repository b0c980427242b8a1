; String heap routines, comparisons and number conversions.
