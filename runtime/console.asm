; Text console: characters, numbers, strings, cursor, scrolling, on-screen input.
