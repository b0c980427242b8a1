; Cold start; falls into the generated program at its last label.
