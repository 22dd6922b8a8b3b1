! gfortran doing what fio_bench does with our layer: n records written with
! (1X,5G13.5), then read back list-directed.  Arguments: file name, n.
program fio_bench
  implicit none
  character(len=400) :: file, arg
  integer :: i, j, n
  real :: v(5)
  real(8) :: total
  call get_command_argument(1, file)
  call get_command_argument(2, arg)
  read (arg, *) n
  open (10, file=trim(file), status='replace', form='formatted')
  do i = 1, n
    do j = 1, 5
      v(j) = bench_value(i, j)
    end do
    write (10, '(1X,5G13.5)') v
  end do
  close (10)
  total = 0
  open (10, file=trim(file), status='old', form='formatted')
  do i = 1, n
    read (10, *) v
    total = total + v(1)
  end do
  close (10, status='delete')
  print *, total
contains
  real function bench_value(i, j)
    integer, intent(in) :: i, j
    bench_value = real(mod(i, 9973)) * 0.37 * 10.0**(2 * j - 6) - real(j)
  end function
end program fio_bench
