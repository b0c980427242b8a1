	include main.s
